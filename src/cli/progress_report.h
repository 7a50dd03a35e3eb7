#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/program/program_clock.h"

namespace quorvel::cli {

// A running program's progress on the tool's error stream. On a terminal one line with a
// bar, drawn again in place at every phase and sample; anything else printed meanwhile
// clears it first (Clear) so lines never mix. Otherwise (a pipe, a log file) one line per
// phase, for the log.
class CProgressReport {
public:
    // terminal: the stream is a terminal `columns` wide. clock: the running program's, as
    // its controller follows it.
    CProgressReport(std::FILE* out, bool terminal, int columns, const CProgramClock& clock);
    // For the tool's standard error, as it is.
    static CProgressReport ForStderr(const CProgramClock& clock);

    // The program has started: its predicted duration.
    void Begin();
    // A phase started, or a sample came.
    void OnPosition();
    void OnSample();
    // Draws the bar again as of now: while a loose cable holds the samples back, the
    // program's clock runs on. Nothing without a terminal.
    void Refresh();
    // Takes the bar off the terminal's line (nothing when none is drawn).
    void Clear();
    // The run is over: the bar goes and nothing is drawn any more.
    void Finish();

    // The bar of a share (0 to 1000) and the line, cut to `columns` display columns.
    static std::string BarLine(int perMille, const std::string& line, int columns);

private:
    void Draw();
    std::string LineNow() const;

    std::FILE* out_;
    bool terminal_;
    int columns_;
    bool drawn_ = false;
    bool finished_ = false;
    const CProgramClock& clock_;
};

// The display columns of a UTF-8 text (East Asian wide characters take two).
int DisplayColumns(const std::string& text);
// The UTF-8 text cut to at most `columns` display columns (East Asian wide characters take
// two), never inside a character.
std::string FitColumns(const std::string& text, int columns);

}  // namespace quorvel::cli
