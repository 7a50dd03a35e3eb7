/*
 * Keeps the language choice in the language file as a four-byte little-endian integer. When the
 * file cannot be read, a default is chosen and written.
 */
#include "platform/lang_set.h"

#include "platform/atomic_file.h"
#include "platform/program_dir.h"

namespace quorvel {

namespace {

constexpr uint16_t kLangIdChinese = 2052;
constexpr size_t kChoiceBytes = 4;

}  // namespace

int ReadLangSet(const std::string& dir, uint16_t uiLangId, int32_t* choice) {
    std::string bytes;
    bool truncated = false;
    const std::string path = dir + std::string(kLangSetFileName);
    if (ReadFileHead(path, kChoiceBytes, &bytes, &truncated) != 0) {
        *choice = uiLangId == kLangIdChinese ? 0 : 1;
        WriteLangSet(dir, *choice);
        return 2;
    }
    uint32_t value = 0;
    // Fewer than four bytes leave the high bytes zero: bytes 01 00 give 1.
    for (size_t i = 0; i < bytes.size(); ++i) {
        value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    }
    *choice = static_cast<int32_t>(value);
    return 0;
}

int WriteLangSet(const std::string& dir, int32_t choice) {
    const auto value = static_cast<uint32_t>(choice);
    const char bytes[kChoiceBytes] = {
        static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF),
        static_cast<char>((value >> 16) & 0xFF), static_cast<char>((value >> 24) & 0xFF)};
    if (!EnsureDirectory(dir)) return -1;
    const std::string path = dir + std::string(kLangSetFileName);
    return ReplaceFile(path, std::string_view(bytes, kChoiceBytes)) == 0 ? 0 : -1;
}

}  // namespace quorvel
