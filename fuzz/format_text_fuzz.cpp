// Feeds arbitrary bytes to FormatText as a format text from the table, with values of
// each kind, as the station's callers pass them.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "language/language_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quorvel;
    const std::string_view format(reinterpret_cast<const char*>(data), size);
    const std::vector<std::vector<CTextArg>> argLists = {
        {},
        {100, 1500},
        {25.0, 340.0},
        {std::string("Lumo-1"), -7, std::numeric_limits<double>::quiet_NaN()},
        {std::numeric_limits<int>::min(), -1e308, std::numeric_limits<double>::infinity(),
         std::string("12.5"), std::string(format)},
    };
    for (const std::vector<CTextArg>& args : argLists) {
        const std::string out = FormatText(format, args);
        // Every value is used at most once and no number takes more than 400 characters.
        std::size_t bound = format.size();
        for (const CTextArg& arg : args) {
            const auto* text = std::get_if<std::string>(&arg);
            bound += text != nullptr ? text->size() + 400 : 400;
        }
        if (out.size() > bound) __builtin_trap();
    }
    return 0;
}
