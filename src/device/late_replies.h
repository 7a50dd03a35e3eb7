#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace quorvel {

// A reply the channel may still receive, and how long it is.
struct CAwaitedReply {
    uint8_t code = 0;
    int replyLen = 0;
};

// Which replies may still arrive after their request gave up: those of requests whose
// reply did not come in time, and that of the request before the current one. A slow
// instrument answers them eventually, and such a frame must not be taken for the answer
// to a later request.
class CLateReplies {
public:
    // The exchange of code went out; its predecessor is now "the request before".
    void Sent(const CAwaitedReply& request);
    // The reply to request did not come within its time limit: it may come later.
    void Missed(const CAwaitedReply& request);
    // The request a frame echoing `echo` would answer, if it may be a late reply while
    // `current` waits for its own; none for the current code itself.
    std::optional<CAwaitedReply> Match(uint8_t echo, uint8_t current) const;
    // A late reply to code was received and dropped: one less owed.
    void Dropped(uint8_t code);

private:
    static constexpr size_t kMaxMissed = 4;
    std::optional<CAwaitedReply> previous_;
    std::optional<CAwaitedReply> current_;
    std::array<CAwaitedReply, kMaxMissed> missed_{};
    size_t missedCount_ = 0;
};

}  // namespace quorvel
