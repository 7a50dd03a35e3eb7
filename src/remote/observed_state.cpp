/*
 * Turns the controller's run-step, reading, sample and link callbacks into one watchable
 * instrument state for the server's threads. Each callback changes that state through Publish.
 * busy_ and silent_ keep, for each run kind, whether its function is busy and whether its link
 * went quiet, and the published flags, running names and answering are rebuilt from them. Whether
 * the second function is a temperature or an auxiliary reading decides which fields a reading or a
 * sample fills.
 */
#include "remote/observed_state.h"

#include <algorithm>

namespace quorvel::remote {

namespace {

// Start requested, running and stop requested all count as busy, so a function shows as running
// from the moment its start is asked until its stop has gone through.
bool IsBusy(CRunStep step) {
    return step == CRunStep::kStartRequested || step == CRunStep::kRunning ||
           step == CRunStep::kStopRequested;
}

}  // namespace

const char* FunctionName(CRunKind kind, bool secondIsTemperature) {
    switch (kind) {
        case CRunKind::kSpeed:
            return "speed";
        case CRunKind::kTemp:
            return secondIsTemperature ? "temperature" : "auxiliary";
        case CRunKind::kTimer:
            return "timer";
        case CRunKind::kRecord:
            return "recording";
        case CRunKind::kProgram:
            return "program";
    }
    return "";
}

// The running names are rebuilt from busy_ in kRunKinds order, so they keep kind order whichever
// kind changed. A function that is no longer busy is also no longer counted as silent, so a link
// it lost cannot keep answering false.
void CObservedState::OnRunStep(CRunKind kind, CRunStep step) {
    Publish([&](CInstrumentState& s) {
        busy_[IndexOf(kind)] = IsBusy(step);
        if (!IsBusy(step)) silent_[IndexOf(kind)] = false;
        s.running.clear();
        for (const CRunKind k : kRunKinds) {
            if (busy_[IndexOf(k)]) s.running.emplace_back(FunctionName(k, secondIsTemperature_));
        }
        s.stirring = busy_[IndexOf(CRunKind::kSpeed)];
        s.heating = secondIsTemperature_ && busy_[IndexOf(CRunKind::kTemp)];
        s.reading = !secondIsTemperature_ && busy_[IndexOf(CRunKind::kTemp)];
        s.recording = busy_[IndexOf(CRunKind::kRecord)];
        // A new recorded run starts its run data afresh.
        if (RecordsSamples(kind) && step == CRunStep::kStartRequested) s.sampleCount = 0;
        // Only a speed step zeroes the shown speed, and only once stirring is no longer busy.
        if (kind == CRunKind::kSpeed && !s.stirring) s.actualSpeed = 0;
        s.answering = std::none_of(silent_.begin(), silent_.end(), [](bool b) { return b; });
    });
}

// Shown values arrive in tenths of a degree: 253 publishes 25.3. A reading of a kind that fits
// none of these cases, such as a timer's, changes nothing.
void CObservedState::OnReading(CRunKind kind, int32_t set, int32_t shown) {
    if (kind == CRunKind::kSpeed) {
        Publish([shown](CInstrumentState& s) { s.actualSpeed = shown; });
    } else if (kind == CRunKind::kTemp && secondIsTemperature_) {
        Publish([shown](CInstrumentState& s) { s.actualTemperature = shown / 10.0; });
    } else if (kind == CRunKind::kTemp && hasAuxReading_) {
        Publish([&](CInstrumentState& s) { s.auxReading = {{set, shown / 10.0}}; });
    }
}

void CObservedState::OnSample(const CRunSample& sample) {
    Publish([&](CInstrumentState& s) {
        s.actualSpeed = sample.speed;
        if (secondIsTemperature_) s.actualTemperature = sample.second / 10.0;
        // On a hot plate the set value is in tenths too, so 600 becomes 60.0; otherwise secondSet
        // is the reading's state and passes unscaled.
        const double setScale = secondIsTemperature_ ? 10.0 : 1.0;
        s.latestSample = {sample.setSpeed, sample.speed, sample.secondSet / setScale,
                          sample.second / 10.0, s.sampleCount};
        if (hasAuxReading_) s.auxReading = {{sample.secondSet, sample.second / 10.0}};
        // The sample's index was taken before this increment, so the first sample of a run has
        // index 0 and sampleCount ends as the number of samples.
        ++s.sampleCount;
    });
}

void CObservedState::OnLinkState(CRunKind kind, int secondsLeft) {
    Publish([&](CInstrumentState& s) {
        // Any value but kLinkRestored marks the kind silent; answering is true only while no kind
        // is silent.
        silent_[IndexOf(kind)] = secondsLeft != kLinkRestored;
        s.answering = std::none_of(silent_.begin(), silent_.end(), [](bool b) { return b; });
    });
}

}  // namespace quorvel::remote
