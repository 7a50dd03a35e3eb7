/*
 * Parses and edits profile text as string views and byte offsets into one buffer. LineAt and
 * ContentOf walk the lines, ParseLine sorts each into a header, a key line or other, and Scan
 * finds a section's key or the place to add one. FindProfileValue and SetProfileValue both build
 * on Scan, so reading and writing agree on which line holds a key. RemoveProfileSection walks the
 * lines on its own.
 */
#include "platform/profile_text.h"

#include <algorithm>

namespace quorvel {

namespace {

constexpr std::string_view kBlanks = " \t\v\f";  // CR never gets here: it ends a line
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct CLine {
    size_t begin = 0;  // first byte of the content
    size_t end = 0;    // one past the content, where the line end starts
    size_t next = 0;   // first byte of the following line
};

CLine LineAt(std::string_view text, size_t pos) {
    // Example: in "a\r\nb" from 0, end is 1 and next is 3. A last line without a break ends and
    // continues at the text's size.
    CLine line{pos, text.find_first_of("\r\n", pos), text.size()};
    if (line.end == std::string_view::npos) {
        line.end = text.size();
    } else {
        const bool crlf =
            text[line.end] == '\r' && line.end + 1 < text.size() && text[line.end + 1] == '\n';
        line.next = line.end + (crlf ? 2 : 1);
    }
    return line;
}

// The line's content; the first line's without a byte-order mark.
std::string_view ContentOf(std::string_view text, const CLine& line) {
    std::string_view content = text.substr(line.begin, line.end - line.begin);
    if (line.begin == 0 && content.starts_with(kByteOrderMark)) {
        content.remove_prefix(kByteOrderMark.size());
    }
    return content;
}

std::string_view Trim(std::string_view s) {
    const size_t first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return s.substr(0, 0);  // keeps its place in the text
    return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

enum class LineKind { kOther, kSection, kKey };

struct CParsedLine {
    LineKind kind = LineKind::kOther;
    std::string_view name;
    std::string_view value;  // points into the text, so its offset can be taken
};

CParsedLine ParseLine(std::string_view content) {
    const std::string_view t = Trim(content);
    if (!t.empty() && t.front() == '[') {
        // The last ']' closes the header, so "[a]b]" names "a]b". A header wins over '=', so
        // "[x]=y" is a section.
        const size_t close = t.rfind(']');
        if (close != std::string_view::npos && close > 0) {
            return {LineKind::kSection, Trim(t.substr(1, close - 1)), {}};
        }
    }
    const size_t eq = t.find('=');
    if (eq == std::string_view::npos) return {};
    // The split is at the first '=': "a = b=c" gives key "a" and value "b=c".
    return {LineKind::kKey, Trim(t.substr(0, eq)), Trim(t.substr(eq + 1))};
}

struct CScan {
    bool sectionFound = false;
    size_t insertAt = 0;  // just after the section's last header or key line
    bool keyFound = false;
    size_t valueBegin = 0;
    size_t valueEnd = 0;
};

CScan Scan(std::string_view text, std::string_view section, std::string_view key) {
    CScan scan;
    bool inSection = false;
    for (size_t pos = 0; pos < text.size();) {
        const CLine line = LineAt(text, pos);
        const std::string_view content = ContentOf(text, line);
        const CParsedLine parsed = ParseLine(content);
        if (parsed.kind == LineKind::kSection) {
            // Scanning stops at the next header, so a key in a later section of the same name is
            // never seen.
            if (inSection) break;
            if (!scan.sectionFound && SameName(parsed.name, section)) {
                scan.sectionFound = inSection = true;
                // insertAt moves past the header and each key line, so comments or blank lines
                // after the last key stay below a new key.
                scan.insertAt = line.next;
            }
        } else if (parsed.kind == LineKind::kKey && inSection) {
            scan.insertAt = line.next;
            if (SameName(parsed.name, key)) {
                scan.keyFound = true;
                // The offset comes from the value's place in text. For an empty value, Trim's
                // empty view sits right after '=', so a new value is written there.
                scan.valueBegin = static_cast<size_t>(parsed.value.data() - text.data());
                scan.valueEnd = scan.valueBegin + parsed.value.size();
                break;
            }
        }
        pos = line.next;
    }
    return scan;
}

std::string_view LineEndOf(std::string_view text) {
    const size_t end = text.find_first_of("\r\n");
    // The text's first line end decides; a text with none gets CRLF.
    if (end == std::string_view::npos) return "\r\n";
    if (text[end] == '\n') return "\n";
    return end + 1 < text.size() && text[end + 1] == '\n' ? "\r\n" : "\r";
}

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// Whether the text up to `at` ends in the middle of a line.
bool OpenLineBefore(std::string_view text, size_t at) {
    return at > 0 && !IsLineEnd(text[at - 1]);
}

bool EndsWithBlankLine(std::string_view text) {
    if (text.empty() || !IsLineEnd(text.back())) return false;
    const size_t lastEnd = text.size() - (text.ends_with("\r\n") ? 2 : 1);
    // Example: in "a=1\r\n" the last break starts at 3, after '1', so the text does not end with a
    // blank line.
    return lastEnd == 0 || IsLineEnd(text[lastEnd - 1]);
}

// Length in bytes of the UTF-8 sequence at s[i]; 1 for a byte that starts no valid one.
size_t SequenceLength(std::string_view s, size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3 and
    // 11110xxx is 4.
    const size_t len = lead < 0x80           ? 1
                       : (lead >> 5) == 0x6  ? 2
                       : (lead >> 4) == 0xE  ? 3
                       : (lead >> 3) == 0x1E ? 4
                                             : 1;
    if (i + len > s.size()) return 1;
    for (size_t k = 1; k < len; ++k) {
        // A cut-off sequence or a missing continuation byte counts as one byte, so the loop still
        // moves forward.
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    }
    return len;
}

}  // namespace

std::optional<std::string_view> FindProfileValue(std::string_view text, std::string_view section,
                                                 std::string_view key) {
    const CScan scan = Scan(text, section, key);
    if (!scan.keyFound) return std::nullopt;
    return text.substr(scan.valueBegin, scan.valueEnd - scan.valueBegin);
}

std::string_view CleanProfileValue(std::string_view value, int maxChars) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    value = value.substr(0, value.find('\0'));
    size_t units = 0;
    size_t i = 0;
    while (i < value.size()) {
        const size_t len = SequenceLength(value, i);
        const size_t cost = len == 4 ? 2 : 1;  // outside the BMP: a surrogate pair
        // Example with maxChars 2: "a" followed by a 4-byte character costs 1 + 2 = 3 units, so
        // only "a" is kept. A negative maxChars keeps nothing.
        if (units + cost > static_cast<size_t>(std::max(maxChars, 0))) break;
        units += cost;
        i += len;
    }
    return value.substr(0, i);
}

int32_t ParseProfileInt(std::string_view value) {
    size_t i = 0;
    // Every byte up to the space is skipped, control characters included.
    while (i < value.size() && static_cast<unsigned char>(value[i]) <= ' ')
        ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
    uint32_t n = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        n = n * 10u + static_cast<uint32_t>(value[i] - '0');
    }
    // The unsigned sum wraps: "4294967297" reads as 1 and "-1" as -1.
    return static_cast<int32_t>(negative ? 0u - n : n);
}

bool IsWritableProfileEntry(std::string_view section, std::string_view key,
                            std::string_view value) {
    // kBreaks is built with its length so that the NUL byte is part of it.
    constexpr std::string_view kBreaks("\r\n\0", 3);
    const auto clean = [&](std::string_view s) {
        return s.find_first_of(kBreaks) == std::string_view::npos;
    };
    // The emptiness checks come first, so front() is reached only on a non-empty trimmed key.
    return !Trim(section).empty() && !Trim(key).empty() && clean(section) && clean(key) &&
           clean(value) && key.find('=') == std::string_view::npos && Trim(key).front() != '[';
}

std::string SetProfileValue(std::string_view text, std::string_view section, std::string_view key,
                            std::string_view value) {
    const CScan scan = Scan(text, section, key);
    std::string out;
    out.reserve(text.size() + section.size() + key.size() + value.size() + 16);
    if (scan.keyFound) {
        // Only the value's bytes are swapped; the key's spelling, the blanks and the line end
        // stay.
        out.append(text.substr(0, scan.valueBegin))
            .append(value)
            .append(text.substr(scan.valueEnd));
        return out;
    }
    const std::string_view eol = LineEndOf(text);
    const size_t at = scan.sectionFound ? scan.insertAt : text.size();
    out.append(text.substr(0, at));
    // A last line without a break is closed first, so the new line does not join it.
    if (OpenLineBefore(text, at)) out.append(eol);
    if (!scan.sectionFound) {
        // A new section is set off by one blank line unless the text is empty or already ends with
        // one: "a=1" becomes "a=1\r\n\r\n[S]\r\nk=v\r\n".
        if (!out.empty() && !EndsWithBlankLine(out)) out.append(eol);
        out.append("[").append(section).append("]").append(eol);
    }
    out.append(key).append("=").append(value).append(eol);
    out.append(text.substr(at));
    return out;
}

std::string RemoveProfileSection(std::string_view text, std::string_view section) {
    size_t begin = std::string_view::npos;
    size_t end = text.size();
    for (size_t pos = 0; pos < text.size();) {
        const CLine line = LineAt(text, pos);
        const std::string_view content = ContentOf(text, line);
        const CParsedLine parsed = ParseLine(content);
        if (parsed.kind == LineKind::kSection) {
            if (begin != std::string_view::npos) {
                // The section ends at the next header of any name, so every line before it,
                // comments and blank lines included, goes with it.
                end = pos;
                break;
            }
            // A byte-order mark before the header stays where it was.
            if (SameName(parsed.name, section)) {
                begin = static_cast<size_t>(content.data() - text.data());
            }
        }
        pos = line.next;
    }
    if (begin == std::string_view::npos) return std::string(text);
    return std::string(text.substr(0, begin)).append(text.substr(end));
}

}  // namespace quorvel
