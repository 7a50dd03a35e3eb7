#pragma once

#include <string>

namespace quorvel::remote {

// Who a server is to its clients, kept across restarts in the server's folder.
struct CServerIdentity {
    std::string uuid;  // lower-case, 8-4-4-4-12 hexadecimal digits
    std::string name;
};

inline constexpr size_t kMaxServerNameLength = 255;

// A fresh random (version 4) UUID.
std::string NewUuid();
// Lower-case hex in the groups 8-4-4-4-12, as NewUuid writes them.
bool IsUuid(const std::string& text);

// The file of the server called key (an instrument's port; any text, made safe for a file
// name) in folder.
std::string IdentityPath(const std::string& folder, const std::string& key);

// Reads the identity, or makes one (a new UUID, defaultName) and writes it. A file whose
// UUID or name is not valid is made afresh. 0 read or written; -1 made but not written
// (the server runs, but a restart gives it a new UUID).
int LoadServerIdentity(const std::string& path, const std::string& defaultName,
                       CServerIdentity* out);
// 0 written; -1 not.
int SaveServerIdentity(const std::string& path, const CServerIdentity& identity);

// The folder for the servers' files (made, readable by the user alone); 0, or -1 when it
// cannot be made.
int MakePrivateFolder(const std::string& folder);

}  // namespace quorvel::remote
