// Reads the remembered settings out of arbitrary bytes, writes one back, and checks that
// the written value reads back and that writing it again changes nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/profile_text.h"
#include "platform/remembered_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quorvel;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const char* key : {"MS_SetSpeed", "MS_SetTem", "MS_ProcFP"}) {
        if (const auto value = FindProfileValue(text, "MagnetStir", key)) {
            ParseProfileInt(CleanProfileValue(*value, 29));
            ParseSetTem(CleanProfileValue(*value, 1023));
        }
    }
    const std::string written = SetProfileValue(text, "MagnetStir", "MS_SetTem", "38");
    const auto back = FindProfileValue(written, "magnetstir", "ms_settem");
    if (!back || *back != "38") __builtin_trap();
    if (SetProfileValue(written, "MagnetStir", "MS_SetTem", "38") != written) __builtin_trap();
    return 0;
}
