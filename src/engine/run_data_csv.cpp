/*
 * Writes a run's samples to a CSV file: a header line of language texts, one line per time stamp
 * with local date, time and the values the caller appends for that index, then a closing empty
 * line. Lines gather in a memory buffer that is written out whenever it reaches 64 KiB and once at
 * the end. 0 written; -1 empty path; -2 the file did not open; -3 a write or the close failed.
 */
#include "engine/run_data_csv.h"

#include <charconv>
#include <cstdio>
#include <memory>

#include "language/language_info.h"
#include "platform/local_time.h"

namespace quorvel {

namespace {

// 65536 bytes.
constexpr size_t kFlushBytes = 1 << 16;

struct CFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string HeaderLine(const std::vector<int>& ids) {
    const CLanguageInfo* texts = CLanguageInfo::GetInstance();
    std::string line;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i > 0) line += ',';
        line += texts->GetText(ids[i]);
    }
    return line + '\n';
}

bool Flush(std::FILE* file, std::string* buffer) {
    const bool ok = std::fwrite(buffer->data(), 1, buffer->size(), file) == buffer->size();
    buffer->clear();
    return ok;
}

}  // namespace

void AppendCsvNumber(int32_t value, std::string* line) {
    char text[16];
    // 16 characters hold any int32 with its sign (at most 11).
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    line->append(text, end);
}

void AppendCsvNumber(float value, std::string* line) {
    char text[32];
    // Six significant digits, locale-independent: 23.5f gives "23.5", 1234567.0f gives
    // "1.23457e+06".
    const auto end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6).ptr;
    line->append(text, end);
}

int WriteRunDataCsv(const std::string& path, const std::vector<int>& headerIds,
                    const std::vector<int64_t>& times,
                    const std::function<void(size_t, std::string*)>& appendValues) {
    if (path.empty()) return -1;
    std::unique_ptr<std::FILE, CFileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) return -2;
    std::string buffer = HeaderLine(headerIds);
    bool ok = true;
    // The first failed flush ends the loop; later samples are not formatted.
    for (size_t i = 0; i < times.size() && ok; ++i) {
        const CLocalTime when = LocalTimeOf(times[i]);
        buffer += FormatDate(when);
        buffer += ',';
        buffer += FormatTime(when);
        buffer += ',';
        appendValues(i, &buffer);
        buffer += '\n';
        if (buffer.size() >= kFlushBytes) ok = Flush(file.get(), &buffer);
    }
    // The closing empty line is added even after a failure, but the flush is then skipped.
    buffer += '\n';
    ok = ok && Flush(file.get(), &buffer);
    // release hands the file to fclose alone, so the deleter does not close it twice; a failed
    // close also gives -3.
    ok = std::fclose(file.release()) == 0 && ok;
    return ok ? 0 : -3;
}

}  // namespace quorvel
