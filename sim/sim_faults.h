#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace quorvel::sim {

enum class FaultKind {
    kNoReply,      // stay silent
    kBadChecksum,  // last byte wrong
    kWrongEcho,    // echo byte wrong, checksum right
    kNak,          // acknowledge byte = param (1 when 0)
    kCutShort,     // send only param bytes of the reply (one less when 0), then stop
    kDelay,        // wait param ms before replying
    kGarbage,      // param bytes of noise before the reply
    kOverLong,     // param extra bytes after the reply
    kSplit,        // send the reply in two halves, param ms apart
};

struct CFault {
    FaultKind kind = FaultKind::kNoReply;
    int param = 0;
    int times = 1;  // how many matching requests it hits; -1 for all
    int skip = 0;   // how many matching requests pass unharmed before it hits
};

// Faults to inject, per command code (0 matches every code).
class CSimFaults {
public:
    void Add(uint8_t code, CFault fault);
    void Clear();
    // The faults that hit this request; counts down their `times`.
    std::vector<CFault> Take(uint8_t code);

    // "NoReply:0xC6:3" style text (KIND[:CODE[:TIMES[:PARAM[:SKIP]]]]), as the command line
    // gives it. False when unreadable.
    bool AddFromText(const std::string& text);

private:
    struct CEntry {
        uint8_t code;
        CFault fault;
    };
    std::mutex mutex_;
    std::vector<CEntry> entries_;
};

}  // namespace quorvel::sim
