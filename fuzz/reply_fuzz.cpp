// Feeds arbitrary bytes to the reply check and every decoder of the magnetic protocol.
#include <cstddef>
#include <cstdint>
#include <span>

#include "device/frame_com_proc.h"
#include "device/mag_replies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quorvel;
    if (size < 1) return 0;
    const uint8_t code = data[0];
    const std::span<const uint8_t> reply(data + 1, size - 1);
    CMagReply record;
    for (const bool checkEcho : {true, false})
        CheckReplyFrame(reply, 0xFD, code, checkEcho);
    DecodeMagReplyC(code, reply, 10.0f, &record);
    DecodeMagReplyC(code, reply, 10.0f, nullptr);
    for (const bool shortReplies : {false, true}) {
        DecodeMagReplyB(code, reply, shortReplies, &record);
        DecodeMagReplyB(code, reply, shortReplies, nullptr);
    }
    return 0;
}
