#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quorvel {

// Appends a number as the standard stream writes it by default: integers in decimal,
// floats in general format with 6 significant digits. Never depends on the locale.
void AppendCsvNumber(int32_t value, std::string* line);
void AppendCsvNumber(float value, std::string* line);

// The header line of a run-data file: the language texts of ids, comma-separated, "\n".
std::string CsvHeaderLine(const std::vector<int>& ids);
// Appends one sample line: local date, local time, the values appendValues adds, "\n".
void AppendCsvSampleLine(int64_t secondsSinceEpoch,
                         const std::function<void(std::string*)>& appendValues, std::string* out);

// Writes recorded samples as comma-separated text: a header of language texts, one line
// per sample (local date, local time, then the values appendValues adds for that sample)
// and a final empty line. 0 written; -1 empty path; -2 not creatable; -3 not completely
// written (full disk, I/O error).
int WriteRunDataCsv(const std::string& path, const std::vector<int>& headerIds,
                    const std::vector<int64_t>& times,
                    const std::function<void(size_t, std::string*)>& appendValues);

}  // namespace quorvel
