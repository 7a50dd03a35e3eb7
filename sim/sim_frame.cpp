/*
 * Frames the serial protocol. Requests are six bytes starting FE and end in a checksum. Replies
 * start FD, echo the code with its top bit set and end in the same kind of checksum.
 * CRequestParser buffers whatever bytes are fed, and Next pulls out complete, checksum-valid
 * frames one at a time, so callers feed what the port delivered and then call Next until it
 * returns false.
 */
#include "sim_frame.h"

#include <algorithm>

namespace quorvel::sim {

namespace {
constexpr uint8_t kRequestStart = 0xFE;
constexpr uint8_t kReplyStart = 0xFD;
constexpr size_t kRequestLen = 6;
}  // namespace

void CRequestParser::Feed(const uint8_t* bytes, size_t len) {
    pending_.insert(pending_.end(), bytes, bytes + len);
}

bool CRequestParser::Next(CRequest* out) {
    for (;;) {
        const auto start = std::find(pending_.begin(), pending_.end(), kRequestStart);
        // Bytes before the first FE are dropped. With no FE at all, the whole buffer is cleared.
        pending_.erase(pending_.begin(), start);
        if (pending_.size() < kRequestLen) return false;
        unsigned sum = 0;
        for (size_t i = 1; i + 1 < kRequestLen; ++i)
            sum += pending_[i];
        // Example: FE C0 01 F4 00 sums C0+01+F4+00 = 0x1B5, whose low byte B5 must be the last
        // byte. On a mismatch only the FE is dropped, so a true start byte inside the bad frame is
        // found on the next pass.
        if ((sum & 0xFF) != pending_[kRequestLen - 1]) {
            pending_.erase(pending_.begin());  // resynchronise on the next start byte
            continue;
        }
        out->code = pending_[1];
        std::copy(pending_.begin() + 2, pending_.begin() + 5, out->data);
        out->bytes.assign(pending_.begin(), pending_.begin() + kRequestLen);
        pending_.erase(pending_.begin(), pending_.begin() + kRequestLen);
        return true;
    }
}

void FixChecksum(std::vector<uint8_t>* frame) {
    if (frame->size() < 3) return;
    unsigned sum = 0;
    for (size_t i = 1; i + 1 < frame->size(); ++i)
        sum += (*frame)[i];
    frame->back() = static_cast<uint8_t>(sum);
}

std::vector<uint8_t> ReplyFrame(uint8_t code, const std::vector<uint8_t>& payload, size_t len) {
    // A frame is never shorter than 3 bytes, so start, code and checksum fit. Payload beyond len-3
    // bytes is cut off rather than overwriting the checksum.
    std::vector<uint8_t> frame(std::max<size_t>(len, 3), 0);
    frame[0] = kReplyStart;
    frame[1] = code | 0x80;
    for (size_t i = 0; i < payload.size() && 2 + i < frame.size() - 1; ++i)
        frame[2 + i] = payload[i];
    FixChecksum(&frame);
    return frame;
}

std::vector<uint8_t> AckFrame(uint8_t code, uint8_t status) {
    // Six bytes: FD, code|0x80, status, two zero bytes, checksum.
    return ReplyFrame(code, {status}, 6);
}

void PutWord(std::vector<uint8_t>* payload, int value) {
    // Values outside 0..65535 are clamped, and the result is stored high byte first, e.g. 500
    // gives 01 F4.
    const int clamped = std::clamp(value, 0, 0xFFFF);
    payload->push_back(static_cast<uint8_t>(clamped >> 8));
    payload->push_back(static_cast<uint8_t>(clamped & 0xFF));
}

}  // namespace quorvel::sim
