/*
 * Turns the controller's recorded samples into pages for clients: ReadRunDataPage takes a window
 * of at most kRunDataPageSamples samples and converts each with RemoteRunSampleOf, which fills
 * either the temperature pair or the auxiliary pair.
 */
#include "remote/run_data.h"

#include <algorithm>

namespace quorvel::remote {

CRemoteRunSample RemoteRunSampleOf(const CRunSample& sample, bool secondIsTemperature) {
    CRemoteRunSample remote;
    remote.time = sample.time;
    remote.setSpeed = sample.setSpeed;
    remote.speed = sample.speed;
    if (secondIsTemperature) {
        // The raw second channel is in tenths, so 253 becomes 25.3.
        remote.setTemperature = sample.secondSet / 10.0;
        remote.temperature = sample.second / 10.0;
    } else {
        remote.auxState = sample.secondSet;
        remote.auxValue = sample.second / 10.0;
    }
    remote.gapSeconds = sample.gapSeconds;
    return remote;
}

void ReadRunDataPage(const CInstrumentController& controller, int64_t first, CRunDataPage* page) {
    const size_t total = controller.SampleCount();
    const bool secondIsTemperature = controller.Info().secondIsTemperature;
    page->totalSamples = static_cast<int64_t>(total);
    page->samples.clear();
    // A negative first starts at 0, and a first past the end gives an empty page that still
    // carries the total; with 2500 samples and first 2000, the page holds samples 2000 to 2499.
    const size_t begin = std::min(static_cast<size_t>(std::max<int64_t>(first, 0)), total);
    const size_t end = std::min(total, begin + kRunDataPageSamples);
    page->samples.reserve(end - begin);
    for (size_t i = begin; i < end; ++i)
        page->samples.push_back(RemoteRunSampleOf(controller.SampleAt(i), secondIsTemperature));
}

}  // namespace quorvel::remote
