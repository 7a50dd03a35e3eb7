#pragma once

#include <cstdint>

namespace quorvel {

// How one command code is exchanged: reply length, how often a failed exchange is
// repeated, whether the reply must echo the code, and the reply's time limit (0: the one
// of the code).
struct CCommandRule {
    uint8_t code = 0;
    int replyLen = 6;
    int furtherAttempts = 2;
    bool checkEcho = true;
    int replyLimitMs = 0;
};

}  // namespace quorvel
