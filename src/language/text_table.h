#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// Bounds on what a text table may hold; the file is untrusted.
constexpr int kMaxTextId = 999;
constexpr std::size_t kMaxTextBytes = 4096;
constexpr std::size_t kMaxTableFileBytes = std::size_t{1} << 20;

constexpr int kChinese = 0;
constexpr int kEnglish = 1;

// The texts of both languages for ids 0 to kMaxTextId.
class CTextTable {
public:
    CTextTable();

    // The text of id in lang (0 Chinese, anything else English); empty for an unknown id.
    const std::string& Text(int id, int lang) const;
    // False when id is out of range.
    bool Set(int id, int lang, std::string_view text);

private:
    std::vector<std::array<std::string, 2>> texts_;
};

// A row of a table file that was not taken, with the line it started on.
struct CTableIssue {
    int line = 0;
    std::string reason;
};

struct CTableParseResult {
    int rowsTaken = 0;
    int rowsSkipped = 0;
    // The first kMaxIssues problems, for the build-time check of the shipped table.
    std::vector<CTableIssue> issues;
    static constexpr std::size_t kMaxIssues = 50;
};

// Reads a text table file into table: UTF-8 CSV (RFC 4180 quoting, an optional byte
// order mark), a header row, then one row per id: id, Chinese, English. A row's
// non-empty cells replace the texts of its id; an empty cell keeps what table holds.
// Rows that are malformed, out of range, not valid UTF-8, too long or a repeat of an
// earlier id are skipped; every other row is still taken.
CTableParseResult ParseTextTable(std::string_view data, CTextTable* table);

}  // namespace quorvel
