#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorvel::sim {

// One request frame as the station sends it: FE code d0 d1 d2 checksum.
struct CRequest {
    uint8_t code = 0;
    uint8_t data[3] = {};
    std::vector<uint8_t> bytes;  // the whole frame as received

    int Byte() const { return data[0]; }
    int Word() const { return (data[0] << 8) | data[1]; }
};

// Cuts a byte stream into request frames. Bytes before a start byte and frames with a bad
// checksum are dropped, as an instrument's receiver would.
class CRequestParser {
public:
    void Feed(const uint8_t* bytes, size_t len);
    bool Next(CRequest* out);
    void Reset() { pending_.clear(); }

private:
    std::vector<uint8_t> pending_;
};

// A reply frame of len bytes: FD code payload... zero padding, checksum over bytes 1..len-2.
std::vector<uint8_t> ReplyFrame(uint8_t code, const std::vector<uint8_t>& payload, size_t len);
std::vector<uint8_t> AckFrame(uint8_t code, uint8_t status = 0x00);
void FixChecksum(std::vector<uint8_t>* frame);
void PutWord(std::vector<uint8_t>* payload, int value);

}  // namespace quorvel::sim
