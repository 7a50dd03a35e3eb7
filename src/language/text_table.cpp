#include "language/text_table.h"

#include <cstdint>
#include <string>

namespace quorvel {

namespace {

constexpr std::size_t kUsedColumns = 3;  // id, Chinese, English
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// One CSV record; only the first three cells are kept, each up to kMaxTextBytes, so a
// hostile record costs no more memory than a good one.
struct CCsvRecord {
    int line = 0;
    std::array<std::string, kUsedColumns> cells;
    std::size_t cellCount = 0;
    bool extraCells = false;  // something in a cell beyond the third
    bool tooLong = false;
    bool badQuotes = false;
};

// Splits CSV data into records: cells separated by commas, records by LF, CR LF or CR;
// a quoted cell may hold commas and line breaks, and a doubled quote stands for one.
// A quote inside an unquoted cell is taken literally, as spreadsheets do.
class CCsvReader {
public:
    explicit CCsvReader(std::string_view data) : data_(data) {}

    // False once the data is used up.
    bool Next(CCsvRecord* record);

private:
    enum class EState { kCellStart, kUnquoted, kQuoted, kQuoteInQuoted };

    // Consumes the LF of a CR LF pair and counts the line.
    void EndLine(char c) {
        if (c == '\r' && pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
        ++line_;
    }

    std::string_view data_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

void AppendToCell(CCsvRecord* record, char c) {
    if (record->cellCount >= kUsedColumns) {
        record->extraCells = true;
        return;
    }
    std::string& cell = record->cells[record->cellCount];
    if (cell.size() >= kMaxTextBytes) {
        record->tooLong = true;
        return;
    }
    cell.push_back(c);
}

bool IsLineBreak(char c) {
    return c == '\n' || c == '\r';
}

bool CCsvReader::Next(CCsvRecord* record) {
    if (pos_ >= data_.size()) return false;
    *record = CCsvRecord{};
    record->line = line_;
    EState state = EState::kCellStart;
    while (pos_ < data_.size()) {
        const char c = data_[pos_++];
        const bool endsCell = state != EState::kQuoted && c == ',';
        const bool endsRecord = state != EState::kQuoted && IsLineBreak(c);
        if (endsCell || endsRecord) {
            ++record->cellCount;
            state = EState::kCellStart;
            if (endsRecord) {
                EndLine(c);
                return true;
            }
            continue;
        }
        switch (state) {
            case EState::kCellStart:
                if (c == '"') {
                    state = EState::kQuoted;
                } else {
                    AppendToCell(record, c);
                    state = EState::kUnquoted;
                }
                break;
            case EState::kUnquoted:
                AppendToCell(record, c);
                break;
            case EState::kQuoted:
                if (c == '"') {
                    state = EState::kQuoteInQuoted;
                } else if (IsLineBreak(c)) {
                    AppendToCell(record, '\n');
                    EndLine(c);
                } else {
                    AppendToCell(record, c);
                }
                break;
            case EState::kQuoteInQuoted:
                if (c == '"') {
                    AppendToCell(record, '"');
                    state = EState::kQuoted;
                } else {
                    // Text after a closing quote: the row is damaged; read on to its end.
                    record->badQuotes = true;
                    AppendToCell(record, c);
                    state = EState::kUnquoted;
                }
                break;
        }
    }
    if (state == EState::kQuoted) record->badQuotes = true;
    ++record->cellCount;
    return true;
}

bool IsBlank(const CCsvRecord& record) {
    if (record.extraCells || record.badQuotes) return false;
    for (const std::string& cell : record.cells) {
        if (!cell.empty()) return false;
    }
    return true;
}

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        uint32_t code = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07u;
        } else {
            return false;
        }
        if (text.size() - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0u) != 0x80u) return false;
            code = (code << 6) | (next & 0x3Fu);
        }
        const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
        if (overlong || surrogate || code > 0x10FFFF) return false;
        i += length;
    }
    return true;
}

// Tabs and line breaks are the only control characters a text may carry.
bool HasControlCharacter(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t' && c != '\n') || byte == 0x7F) return true;
    }
    return false;
}

std::string_view TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The id of a row: decimal digits, blanks around them allowed. -1 not a number, -2 out
// of range.
int ParseId(std::string_view cell) {
    const std::string_view digits = TrimBlanks(cell);
    if (digits.empty()) return -1;
    int id = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return -1;
        id = id * 10 + (c - '0');
        if (id > kMaxTextId) return -2;
    }
    return id;
}

constexpr std::string_view kNotANumber = "the id is not a number";

// Why a record can't be taken, or empty when it can; *id is set for a good record.
std::string_view RowProblem(const CCsvRecord& record, int* id) {
    if (record.badQuotes) return "misplaced or unbalanced quotes";
    if (record.cellCount < kUsedColumns) return "fewer than three columns";
    if (record.extraCells) return "more than three columns";
    if (record.tooLong) return "a text is longer than 4096 bytes";
    *id = ParseId(record.cells[0]);
    if (*id == -1) return kNotANumber;
    if (*id == -2) return "the id is out of range (0 to 999)";
    for (std::size_t cell = 1; cell < kUsedColumns; ++cell) {
        if (!IsValidUtf8(record.cells[cell])) return "a text is not valid UTF-8";
        if (HasControlCharacter(record.cells[cell])) return "a text holds a control character";
    }
    return {};
}

void NoteSkipped(CTableParseResult* result, int line, std::string_view reason) {
    ++result->rowsSkipped;
    if (result->issues.size() < CTableParseResult::kMaxIssues) {
        result->issues.push_back({line, std::string(reason)});
    }
}

}  // namespace

CTextTable::CTextTable() : texts_(kMaxTextId + 1) {}

const std::string& CTextTable::Text(int id, int lang) const {
    static const std::string kNone;
    if (id < 0 || id > kMaxTextId) return kNone;
    return texts_[static_cast<std::size_t>(id)][lang == kChinese ? 0 : 1];
}

bool CTextTable::Set(int id, int lang, std::string_view text) {
    if (id < 0 || id > kMaxTextId) return false;
    texts_[static_cast<std::size_t>(id)][lang == kChinese ? 0 : 1] = text;
    return true;
}

CTableParseResult ParseTextTable(std::string_view data, CTextTable* table) {
    CTableParseResult result;
    if (data.starts_with(kByteOrderMark)) data.remove_prefix(kByteOrderMark.size());
    std::vector<bool> seen(kMaxTextId + 1, false);
    CCsvReader reader(data);
    CCsvRecord record;
    bool firstRow = true;
    while (reader.Next(&record)) {
        if (IsBlank(record)) continue;
        const bool headerRow = firstRow;
        firstRow = false;
        int id = -1;
        std::string_view problem = RowProblem(record, &id);
        if (headerRow && problem == kNotANumber) continue;
        if (problem.empty() && seen[static_cast<std::size_t>(id)]) problem = "a repeat of an id";
        if (!problem.empty()) {
            NoteSkipped(&result, record.line, problem);
            continue;
        }
        seen[static_cast<std::size_t>(id)] = true;
        for (const int lang : {kChinese, kEnglish}) {
            const std::string& text = record.cells[1 + static_cast<std::size_t>(lang)];
            if (!text.empty()) table->Set(id, lang, text);
        }
        ++result.rowsTaken;
    }
    return result;
}

}  // namespace quorvel
