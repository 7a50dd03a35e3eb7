/*
 * Shows a running program's progress. The width helpers measure and cut UTF-8 text by display
 * columns so a line fits the terminal, and BarLine builds the bar-and-text line. CProgressReport
 * chooses, by whether its stream is a terminal, between redrawing one line in place and printing
 * one line per phase. It reads the program's clock by reference on each call, so that clock must
 * outlive it; after Finish nothing more is drawn.
 */
#include "cli/progress_report.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>

#include "engine/program/progress_text.h"
#include "platform/clock.h"
#include "platform/local_time.h"

namespace quorvel::cli {

namespace {

constexpr int kBarCells = 20;
constexpr int kMinBarCells = 4;
constexpr int kDefaultColumns = 80;
// Carriage return, then erase to end of line: the old bar vanishes before anything new is written.
constexpr char kClearLine[] = "\r\033[K";

// Wide characters of the scripts the station's texts use (CJK, Hangul, full-width forms).
bool Wide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6);
}

// The code point starting at text[i] and its length in bytes (1 for a stray byte).
std::pair<char32_t, size_t> CodePointAt(const std::string& text, size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // Byte values 0x80 to 0xBF cannot start a character, so they count as one stray byte.
    const size_t length = lead < 0x80    ? 1
                          : lead >= 0xF0 ? 4
                          : lead >= 0xE0 ? 3
                          : lead >= 0xC0 ? 2
                                         : 1;
    // A lead byte whose sequence would run past the end is also taken as one stray byte, so the
    // callers' loops still advance.
    if (length == 1 || i + length > text.size()) return {lead, 1};
    // Keeps the lead byte's payload bits: for é, bytes C3 A9, length is 2, C3 & 1F gives 3, and (3
    // << 6) | (A9 & 3F) gives E9.
    char32_t c = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k)
        c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    return {c, length};
}

}  // namespace

int DisplayColumns(const std::string& text) {
    int used = 0;
    for (size_t i = 0; i < text.size();) {
        const auto [c, length] = CodePointAt(text, i);
        used += Wide(c) ? 2 : 1;
        i += length;
    }
    return used;
}

std::string FitColumns(const std::string& text, int columns) {
    int used = 0;
    size_t i = 0;
    while (i < text.size()) {
        const auto [c, length] = CodePointAt(text, i);
        const int width = Wide(c) ? 2 : 1;
        // A wide character that would pass the limit is left out whole: cutting "a中b" to 3 columns
        // keeps "a中", to 2 keeps only "a".
        if (used + width > columns) break;
        used += width;
        i += length;
    }
    return text.substr(0, i);
}

CProgressReport::CProgressReport(std::FILE* out, bool terminal, int columns,
                                 const CProgramClock& clock)
    : out_(out),
      terminal_(terminal),
      columns_(columns > 0 ? columns : kDefaultColumns),
      clock_(clock) {}

CProgressReport CProgressReport::ForStderr(const CProgramClock& clock) {
    const bool terminal = isatty(STDERR_FILENO) == 1;
    winsize size{};
    const int columns =
        terminal && ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 ? size.ws_col : kDefaultColumns;
    return CProgressReport(stderr, terminal, columns, clock);
}

std::string CProgressReport::BarLine(int perMille, const std::string& line, int columns) {
    const int share = std::clamp(perMille, 0, 1000);
    char percent[8];
    std::snprintf(percent, sizeof percent, "%3d%% ", share / 10);
    const std::string text = percent + line;
    // One column stays free: a line that fills the terminal would wrap and not be redrawn.
    // The bar takes what the line leaves, and goes when too little is left for it.
    const int room = columns - 1 - DisplayColumns(text) - 3;  // "[", "] "
    // At 80 columns, share 437 and text " 43% step 2" (11 columns): room is 80-1-11-3 = 65, so the
    // bar takes its 20 cells, 437*20/1000 = 8 of them filled. At 18 columns room is 3, under 4, so
    // only the text shows, cut to 17 columns.
    const int cells = std::min(kBarCells, room);
    if (cells < kMinBarCells) return FitColumns(text, columns - 1);
    const int filled = share * cells / 1000;
    return "[" + std::string(static_cast<size_t>(filled), '#') +
           std::string(static_cast<size_t>(cells - filled), '-') + "] " + text;
}

void CProgressReport::Begin() {
    std::fprintf(
        out_, "quorvel-cli: %s\n",
        PredictedDurationText(ProgramDurationMs(clock_.Plan()), WaitsFrom(clock_.Plan())).c_str());
    std::fflush(out_);
}

void CProgressReport::OnPosition() {
    // Once finished, or while the clock is not running, a phase change prints nothing.
    if (finished_ || !clock_.Running()) return;
    if (terminal_) {
        Draw();
    } else {
        std::fprintf(out_, "quorvel-cli: %s\n", LineNow().c_str());
        std::fflush(out_);
    }
}

void CProgressReport::OnSample() {
    Refresh();
}

void CProgressReport::Refresh() {
    if (!finished_ && clock_.Running() && terminal_) Draw();
}

void CProgressReport::Clear() {
    if (!drawn_) return;
    std::fputs(kClearLine, out_);
    std::fflush(out_);
    drawn_ = false;
}

void CProgressReport::Finish() {
    Clear();
    finished_ = true;
}

std::string CProgressReport::LineNow() const {
    return ProgressLineText(clock_, MonotonicMs(), NowSeconds());
}

void CProgressReport::Draw() {
    const std::string text = BarLine(clock_.PerMille(MonotonicMs()), LineNow(), columns_);
    // No newline is written, so the next draw overwrites this one; until Clear runs, other output
    // on the stream would land after the bar on the same line.
    std::fprintf(out_, "%s%s", kClearLine, text.c_str());
    std::fflush(out_);
    drawn_ = true;
}

}  // namespace quorvel::cli
