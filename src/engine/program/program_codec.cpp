/*
 * Turns step lists into program-file bytes and back. Each header and record field is four
 * little-endian bytes; floats keep their raw bit pattern. A record type per family fixes the field
 * count for each version, the version to write, and how steps are put and got. The shared Encode
 * and Parse templates drive those record types.
 */
#include "engine/program/program_codec.h"

#include <bit>

namespace quorvel {
namespace {

constexpr size_t kFieldBytes = 4;
constexpr size_t kHeaderFields = 3;

// Writes the low byte first. For example, 0x01020304 becomes 04 03 02 01.
void PutInt(int32_t value, std::vector<uint8_t>* out) {
    const auto bits = static_cast<uint32_t>(value);
    for (size_t i = 0; i < kFieldBytes; ++i)
        out->push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

void PutFloat(float value, std::vector<uint8_t>* out) {
    PutInt(std::bit_cast<int32_t>(value), out);
}

// Reads the fields of a record or header one after the other; empty once the bytes run out.
class CFieldReader {
public:
    explicit CFieldReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    // Reads happen only after Has has confirmed enough bytes, so pos_ never passes bytes_.size()
    // and the subtraction cannot wrap.
    bool Has(size_t fields) const { return bytes_.size() - pos_ >= fields * kFieldBytes; }

    int32_t Int() {
        uint32_t bits = 0;
        for (size_t i = 0; i < kFieldBytes; ++i)
            bits |= uint32_t{bytes_[pos_ + i]} << (8 * i);
        pos_ += kFieldBytes;
        return static_cast<int32_t>(bits);
    }

    // NaN and infinities come through as they are; the panels validate what they show.
    float Float() { return std::bit_cast<float>(Int()); }

private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

struct CMagRecord {
    using Step = MagStepPrm;
    static constexpr int32_t kFullVersion = 2;  // rest time and cycles appeared here
    static constexpr int32_t kHoldVersion = 3;  // waiting for the temperature and ramps

    // Version 1 has 3 fields, version 2 has 5, and version 3 or later has 7.
    static size_t Fields(int32_t version) {
        if (version >= kHoldVersion) return 7;
        return version >= kFullVersion ? 5 : 3;
    }

    // A program that neither waits nor ramps keeps the older version, so stations that
    // know only that one still read it.
    static int32_t VersionFor(const CNodeList<Step>& steps, int32_t newest) {
        // When info allows only an older version, steps are written in that version, and any hold
        // or ramp fields are dropped.
        if (newest < kHoldVersion) return newest;
        for (const Step& step : steps) {
            if (step.UsesHold()) return kHoldVersion;
        }
        return kFullVersion;
    }

    // Only cycles is set here; every other field keeps the step type's own default.
    static Step Defaults() {
        Step step;
        step.Cycles = 1;
        return step;
    }

    static void Put(const Step& step, int32_t version, std::vector<uint8_t>* out) {
        PutFloat(step.RunTime, out);
        PutInt(step.SetSpeed, out);
        PutFloat(step.SetTem, out);
        // Writing stops at the fields the version has, matching Fields(version).
        if (version < kFullVersion) return;
        PutFloat(step.RestTime, out);
        PutInt(step.Cycles, out);
        if (version < kHoldVersion) return;
        PutInt(step.WaitTemp ? 1 : 0, out);
        PutFloat(step.RampRate, out);
    }

    static void Get(CFieldReader& in, int32_t version, Step* step) {
        step->RunTime = in.Float();
        step->SetSpeed = in.Int();
        step->SetTem = in.Float();
        if (version < kFullVersion) return;
        step->RestTime = in.Float();
        step->Cycles = in.Int();
        if (version < kHoldVersion) return;
        step->WaitTemp = in.Int() != 0;
        step->RampRate = in.Float();
    }
};

struct COhSRecord {
    using Step = OhSStepPrm;

    // Stirrer records always have 3 fields, whatever the version.
    static size_t Fields(int32_t) { return 3; }
    static int32_t VersionFor(const CNodeList<Step>&, int32_t newest) { return newest; }
    static Step Defaults() { return Step{}; }

    static void Put(const Step& step, int32_t, std::vector<uint8_t>* out) {
        PutFloat(step.RunTime, out);
        PutInt(step.SetSpeed, out);
        PutInt(step.SetLevel, out);
    }

    static void Get(CFieldReader& in, int32_t, Step* step) {
        step->RunTime = in.Float();
        step->SetSpeed = in.Int();
        step->SetLevel = in.Int();
    }
};

template <class Record>
std::vector<uint8_t> Encode(const CFileInfo& info, const CNodeList<typename Record::Step>& steps) {
    std::vector<uint8_t> out;
    // The version is decided before the size, since it fixes the record length.
    const int32_t version = Record::VersionFor(steps, info.FileVersion);
    const size_t fields =
        kHeaderFields + Record::Fields(version) * static_cast<size_t>(steps.Count());
    out.reserve(fields * kFieldBytes);
    PutInt(info.FileMagic, &out);
    PutInt(version, &out);
    PutInt(steps.Count(), &out);
    for (const auto& step : steps)
        Record::Put(step, version, &out);
    return out;
}

template <class Record>
int Parse(std::span<const uint8_t> bytes, const CFileInfo& info,
          CNodeList<typename Record::Step>* steps) {
    CFieldReader in(bytes);
    // Fewer than four bytes cannot hold the magic: not a program file, not a cut one.
    if (!in.Has(1) || in.Int() != info.FileMagic) return -3;
    if (!in.Has(1)) return -4;
    const int32_t version = in.Int();
    // Older versions are accepted; only a version newer than info.FileVersion is refused.
    if (version > info.FileVersion) return 1;
    if (!in.Has(1)) return -4;
    const int32_t count = in.Int();
    const size_t fields = Record::Fields(version);
    // The count is only a promise: records are read while the bytes hold them.
    auto step = Record::Defaults();
    // A zero or negative count appends nothing and returns 0. Bytes after the last counted record
    // are ignored.
    for (int32_t i = 0; i < count; ++i) {
        // Records read before a cut-off stay appended when -4 is returned.
        if (!in.Has(fields)) return -4;
        Record::Get(in, version, &step);
        steps->Append(step);
    }
    return 0;
}

}  // namespace

// These overloads pick the record type from the step type of the list.
std::vector<uint8_t> EncodeProgram(const CFileInfo& info, const CNodeList<MagStepPrm>& steps) {
    return Encode<CMagRecord>(info, steps);
}

std::vector<uint8_t> EncodeProgram(const CFileInfo& info, const CNodeList<OhSStepPrm>& steps) {
    return Encode<COhSRecord>(info, steps);
}

int ParseProgram(std::span<const uint8_t> bytes, const CFileInfo& info,
                 CNodeList<MagStepPrm>* steps) {
    return Parse<CMagRecord>(bytes, info, steps);
}

int ParseProgram(std::span<const uint8_t> bytes, const CFileInfo& info,
                 CNodeList<OhSStepPrm>* steps) {
    return Parse<COhSRecord>(bytes, info, steps);
}

}  // namespace quorvel
