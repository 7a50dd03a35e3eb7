/*
 * Tracks requests whose replies may still arrive after their request gave up, so a frame echoing
 * one of them is recognised. Sent and Missed record requests, Match checks an echo byte against
 * them, and Dropped forgets a missed entry once its reply came.
 */
#include "device/late_replies.h"

#include <algorithm>

namespace quorvel {

namespace {

// A reply echoes its request code with the top bit set.
bool Echoes(uint8_t echo, uint8_t code) {
    return echo == (code | 0x80);
}

}  // namespace

void CLateReplies::Sent(const CAwaitedReply& request) {
    // Resending the same code does not make it its own predecessor.
    if (current_ && current_->code != request.code) previous_ = current_;
    current_ = request;
}

void CLateReplies::Missed(const CAwaitedReply& request) {
    // The oldest missed reply is the least likely to come now.
    if (missedCount_ == kMaxMissed) {
        // When full, the oldest entry is shifted out so the newest fits.
        std::shift_left(missed_.begin(), missed_.end(), 1);
        --missedCount_;
    }
    missed_[missedCount_++] = request;
}

std::optional<CAwaitedReply> CLateReplies::Match(uint8_t echo, uint8_t current) const {
    // Missed entries are checked before the previous request.
    if (Echoes(echo, current)) return std::nullopt;
    for (size_t i = 0; i < missedCount_; ++i) {
        if (Echoes(echo, missed_[i].code)) return missed_[i];
    }
    if (previous_ && Echoes(echo, previous_->code)) return previous_;
    return std::nullopt;
}

void CLateReplies::Dropped(uint8_t code) {
    const auto end = missed_.begin() + static_cast<std::ptrdiff_t>(missedCount_);
    const auto found = std::find_if(missed_.begin(), end,
                                    [code](const CAwaitedReply& r) { return r.code == code; });
    if (found == end) return;
    std::shift_left(found, end, 1);
    --missedCount_;
}

}  // namespace quorvel
