#pragma once

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace quorvel::sim {

struct CTranscriptEntry {
    double ms = 0.0;      // since the simulator started
    bool request = true;  // false: reply (or what was sent in its place)
    std::vector<uint8_t> bytes;
};

// Every frame the simulator received and sent, in order; optionally also as text lines
// "   12.345 > FE C0 01 F4 00 B5" in a file.
class CSimTranscript {
public:
    ~CSimTranscript();
    bool OpenFile(const std::string& path);
    void Add(double ms, bool request, const std::vector<uint8_t>& bytes);
    std::vector<CTranscriptEntry> Entries() const;
    std::vector<uint8_t> RequestCodes() const;
    int CountRequests(uint8_t code) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<CTranscriptEntry> entries_;
    std::FILE* file_ = nullptr;
};

}  // namespace quorvel::sim
