// Feeds arbitrary bytes to the program file reader of both kinds, to the step texts of what it
// read, and to the time parser.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "engine/program/program_codec.h"
#include "engine/program/step_mng.h"
#include "engine/program/step_texts.h"

namespace {

using namespace quorvel;

void Texts(const MagStepPrm& step) {
    RunTimeText(step);
    RestTimeText(step);
    SpeedText(step);
    TemText(step);
    CyclesText(step);
    WaitText(step);
    RampText(step);
}

void Texts(const OhSStepPrm& step) {
    RunSecText(step);
    SpeedText(step);
}

// Whatever was read must write back and read again to the same bytes.
template <class Step>
void Check(const CFileInfo& info, std::span<const uint8_t> bytes) {
    CNodeList<Step> steps;
    const int rc = ParseProgram(bytes, info, &steps);
    if (rc != 0 && rc != 1 && rc != -3 && rc != -4) std::abort();
    for (const Step& step : steps)
        Texts(step);
    const auto image = EncodeProgram(info, steps);
    CNodeList<Step> again;
    if (ParseProgram(image, info, &again) != 0 || EncodeProgram(info, again) != image) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    Check<MagStepPrm>(CMagStepMng(), bytes);
    Check<OhSStepPrm>(COhSStepMng(), bytes);
    ParseHms(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
