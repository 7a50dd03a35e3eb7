// Feeds arbitrary bytes to the text table parser, as a language.csv beside the program.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "language/text_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quorvel;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CTextTable table;
    const CTableParseResult result = ParseTextTable(text, &table);
    if (result.issues.size() > CTableParseResult::kMaxIssues) __builtin_trap();
    for (int id = 0; id <= kMaxTextId; ++id) {
        for (const int lang : {kChinese, kEnglish}) {
            if (table.Text(id, lang).size() > kMaxTextBytes) __builtin_trap();
        }
    }
    return 0;
}
