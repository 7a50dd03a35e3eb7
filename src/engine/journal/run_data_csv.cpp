/*
 * Formats run data as CSV. The header comes from language texts, each sample line is stamped with
 * the local date and time, and numbers go through std::to_chars, so no locale touches them.
 * WriteRunDataCsv builds lines in a buffer, writes it out each time it reaches 64 KiB and once at
 * the end, and maps each failure to a return code.
 */
#include "engine/journal/run_data_csv.h"

#include <charconv>
#include <cstdio>
#include <memory>

#include "language/language_info.h"
#include "platform/local_time.h"

namespace quorvel {

namespace {

// The buffer is written once per 64 KiB, not once per line.
constexpr size_t kFlushBytes = 1 << 16;

struct CFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

bool Flush(std::FILE* file, std::string* buffer) {
    // Clears the buffer even on a short write. The false result stops WriteRunDataCsv's loop.
    const bool ok = std::fwrite(buffer->data(), 1, buffer->size(), file) == buffer->size();
    buffer->clear();
    return ok;
}

}  // namespace

std::string CsvHeaderLine(const std::vector<int>& ids) {
    const CLanguageInfo* texts = CLanguageInfo::GetInstance();
    std::string line;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i > 0) line += ',';
        line += texts->GetText(ids[i]);
    }
    return line + '\n';
}

void AppendCsvSampleLine(int64_t secondsSinceEpoch,
                         const std::function<void(std::string*)>& appendValues, std::string* out) {
    const CLocalTime when = LocalTimeOf(secondsSinceEpoch);
    *out += FormatDate(when);
    *out += ',';
    *out += FormatTime(when);
    *out += ',';
    appendValues(out);
    *out += '\n';
}

void AppendCsvNumber(int32_t value, std::string* line) {
    // 16 characters hold any int32_t in decimal, which needs at most 11, sign included.
    char text[16];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    line->append(text, end);
}

void AppendCsvNumber(float value, std::string* line) {
    // 32 characters are enough for six significant digits in general format, such as
    // "-1.23457e+38".
    char text[32];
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
    std::string buffer = CsvHeaderLine(headerIds);
    bool ok = true;
    for (size_t i = 0; i < times.size() && ok; ++i) {
        AppendCsvSampleLine(
            times[i], [&](std::string* line) { appendValues(i, line); }, &buffer);
        if (buffer.size() >= kFlushBytes) ok = Flush(file.get(), &buffer);
    }
    // The closing empty line is written only when every earlier flush succeeded.
    buffer += '\n';
    ok = ok && Flush(file.get(), &buffer);
    // release() hands the FILE to fclose exactly once. An error that fclose reports also gives -3.
    ok = std::fclose(file.release()) == 0 && ok;
    return ok ? 0 : -3;
}

}  // namespace quorvel
