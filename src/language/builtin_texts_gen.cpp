// Build tool: turns the text table file into builtin_texts.cpp. It reads the table with
// the program's own parser and fails the build on any row the program would skip.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "language/table_file.h"
#include "language/text_table.h"

namespace {

using quorvel::CTextTable;

// A C++ string literal; every byte outside plain printable ASCII as a three-digit octal
// escape, which can't run into the next character the way a hex escape can.
std::string Literal(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\' && c != '?') {
            out.push_back(c);
        } else {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\%03o", byte);
            out += escape;
        }
    }
    return out + "\"";
}

std::string Source(const CTextTable& table) {
    std::ostringstream out;
    out << "// Generated from resources/language/language.csv by builtin_texts_gen. Do not edit.\n"
        << "#include \"language/builtin_texts.h\"\n\n"
        << "namespace quorvel {\n\nnamespace {\n\n"
        << "constexpr CBuiltinText kRows[] = {\n";
    for (int id = 0; id <= quorvel::kMaxTextId; ++id) {
        const std::string& chinese = table.Text(id, quorvel::kChinese);
        const std::string& english = table.Text(id, quorvel::kEnglish);
        if (chinese.empty() && english.empty()) continue;
        out << "    {" << id << ", " << Literal(chinese) << ", " << Literal(english) << "},\n";
    }
    out << "};\n\n}  // namespace\n\n"
        << "std::span<const CBuiltinText> BuiltinTexts() { return kRows; }\n\n"
        << "}  // namespace quorvel\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: builtin_texts_gen language.csv builtin_texts.cpp\n";
        return 2;
    }
    std::string data;
    // The program reads the file with the same limit, so the build holds the file to it.
    if (!quorvel::ReadTableFile(argv[1], quorvel::kMaxTableFileBytes, &data)) {
        std::cerr << argv[1] << ": cannot be read, or larger than the program accepts\n";
        return 1;
    }
    CTextTable table;
    const quorvel::CTableParseResult result = quorvel::ParseTextTable(data, &table);
    for (const quorvel::CTableIssue& issue : result.issues) {
        std::cerr << argv[1] << ":" << issue.line << ": row skipped: " << issue.reason << "\n";
    }
    if (result.rowsTaken == 0) std::cerr << argv[1] << ": holds no text\n";
    if (result.rowsSkipped > 0 || result.rowsTaken == 0) return 1;
    const std::string source = Source(table);
    // Rewrite only on change, so an edit that changes no text rebuilds nothing.
    std::string old;
    if (quorvel::ReadTableFile(argv[2], source.size(), &old) && old == source) return 0;
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << source;
    out.close();
    if (!out) {
        std::cerr << argv[2] << ": cannot be written\n";
        return 1;
    }
    return 0;
}
