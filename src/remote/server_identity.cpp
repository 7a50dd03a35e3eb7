/*
 * Keeps a server's UUID and name in a small "key=value" file per instrument port, reading it back
 * on restart and making and saving a new identity when the file is missing or invalid. It also
 * makes and checks UUID text and the folder the files go in.
 */
#include "remote/server_identity.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <random>

#include "platform/atomic_file.h"

namespace quorvel::remote {

namespace {

// The value of "key=value" on its own line; empty when missing.
std::string ValueOf(const std::string& text, const std::string& key) {
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        // Matches only at the start of a line; the first matching line wins, and its value runs to
        // the newline.
        if (text.compare(at, key.size() + 1, key + "=") == 0)
            return text.substr(at + key.size() + 1, end - at - key.size() - 1);
        at = end + 1;
    }
    return {};
}

}  // namespace

bool IsUuid(const std::string& text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // Only lower-case hex passes, so a UUID written in upper case makes LoadServerIdentity
        // replace the identity.
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string NewUuid() {
    std::random_device random;
    std::array<unsigned char, 16> bytes{};
    for (auto& b : bytes)
        b = static_cast<unsigned char>(random());
    // Sets the version nibble to 4 and the top two bits of byte 8 to binary 10, as a version 4
    // UUID requires.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);
    std::string uuid;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 hex digits.
        if (i == 4 || i == 6 || i == 8 || i == 10) uuid += '-';
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
        uuid += hex;
    }
    return uuid;
}

std::string IdentityPath(const std::string& folder, const std::string& key) {
    std::string name;
    for (const char c : key) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.';
        name += plain ? c : '_';
    }
    // "/dev/ttyUSB0" becomes "_dev_ttyUSB0.server"; the leading "_" keeps a name from being empty,
    // hidden, "." or "..".
    if (name.empty() || name[0] == '.') name = "_" + name;
    return folder + "/" + name + ".server";
}

int LoadServerIdentity(const std::string& path, const std::string& defaultName,
                       CServerIdentity* out) {
    std::string text;
    bool truncated = false;
    if (ReadFileHead(path, 4096, &text, &truncated) == 0) {
        CServerIdentity read{ValueOf(text, "uuid"), ValueOf(text, "name")};
        if (IsUuid(read.uuid) && !read.name.empty() && read.name.size() <= kMaxServerNameLength) {
            *out = read;
            return 0;
        }
    }
    *out = CServerIdentity{NewUuid(), defaultName};
    return SaveServerIdentity(path, *out);
}

int SaveServerIdentity(const std::string& path, const CServerIdentity& identity) {
    return ReplaceFile(path, "uuid=" + identity.uuid + "\nname=" + identity.name + "\n") == 0 ? 0
                                                                                              : -1;
}

int MakePrivateFolder(const std::string& folder) {
    // An existing path is accepted only when stat shows it is a directory.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return -1;
    struct stat info {};
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? 0 : -1;
}

}  // namespace quorvel::remote
