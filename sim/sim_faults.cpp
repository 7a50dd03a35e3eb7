/*
 * Keeps a mutex-guarded list of injected faults, each tied to one command code or to every code,
 * and hands out those that hit a given request. AddFromText turns colon-separated text into a
 * fault and passes it to Add. Take walks the list in insertion order, spends skips before hits,
 * counts down times and drops spent entries. Add, Clear and Take lock the same mutex, so faults
 * can be added from one thread while another takes them.
 */
#include "sim_faults.h"

#include <strings.h>
#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace quorvel::sim {

void CSimFaults::Add(uint8_t code, CFault fault) {
    std::lock_guard lock(mutex_);
    entries_.push_back({code, fault});
}

void CSimFaults::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

std::vector<CFault> CSimFaults::Take(uint8_t code) {
    std::lock_guard lock(mutex_);
    std::vector<CFault> hit;
    for (auto& entry : entries_) {
        // Code 0 matches every request. Times 0 marks a spent entry, which is skipped here and
        // erased below.
        if ((entry.code != 0 && entry.code != code) || entry.fault.times == 0) continue;
        // Skips are spent only on matching requests: with skip 2 and times 1, the first two
        // matching requests pass and the third is hit.
        if (entry.fault.skip > 0) {
            --entry.fault.skip;
            continue;
        }
        hit.push_back(entry.fault);
        // A negative times such as -1 is never counted down, so that entry hits every matching
        // request and is never erased.
        if (entry.fault.times > 0) --entry.fault.times;
    }
    // Erasing after the loop leaves the iteration undisturbed. Several entries can hit one
    // request, and all of them are returned in insertion order.
    std::erase_if(entries_, [](const CEntry& e) { return e.fault.times == 0; });
    return hit;
}

namespace {

bool ParseKind(const std::string& name, FaultKind* kind) {
    static const std::pair<const char*, FaultKind> kNames[] = {
        {"noreply", FaultKind::kNoReply},     {"badchecksum", FaultKind::kBadChecksum},
        {"wrongecho", FaultKind::kWrongEcho}, {"nak", FaultKind::kNak},
        {"cutshort", FaultKind::kCutShort},   {"delay", FaultKind::kDelay},
        {"garbage", FaultKind::kGarbage},     {"overlong", FaultKind::kOverLong},
        {"split", FaultKind::kSplit},
    };
    for (const auto& [text, value] : kNames) {
        if (strcasecmp(text, name.c_str()) == 0) {
            *kind = value;
            return true;
        }
    }
    return false;
}

bool ParseInt(const std::string& text, long min, long max, long* out) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 0);
    // Base 0 lets strtol read decimal, 0x hex and leading-zero octal, so "0xC6" gives 198. The
    // empty check is needed because strtol on "" returns 0 with end already at the terminator.
    if (text.empty() || *end != '\0' || value < min || value > max) return false;
    *out = value;
    return true;
}

}  // namespace

// KIND[:CODE[:TIMES[:PARAM[:SKIP]]]], CODE 0 or "any" for every code, TIMES -1 for always.
bool CSimFaults::AddFromText(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    for (std::string part; std::getline(stream, part, ':');)
        parts.push_back(part);
    CFault fault;
    // A kind alone is valid and gives code any, times 1, param 0, skip 0. Empty text or more than
    // five fields is rejected.
    if (parts.empty() || parts.size() > 5 || !ParseKind(parts[0], &fault.kind)) return false;
    long code = 0, times = 1, param = 0, skip = 0;
    // Both "any" and 0 give code 0, the match-all code. For example, "nak:0xC6:3" gives code 198
    // and times 3.
    if (parts.size() > 1 && parts[1] != "any" && !ParseInt(parts[1], 0, 255, &code)) return false;
    if (parts.size() > 2 && !ParseInt(parts[2], -1, 1000000, &times)) return false;
    if (parts.size() > 3 && !ParseInt(parts[3], 0, 600000, &param)) return false;
    if (parts.size() > 4 && !ParseInt(parts[4], 0, 1000000, &skip)) return false;
    fault.times = static_cast<int>(times);
    fault.param = static_cast<int>(param);
    fault.skip = static_cast<int>(skip);
    Add(static_cast<uint8_t>(code), fault);
    return true;
}

}  // namespace quorvel::sim
