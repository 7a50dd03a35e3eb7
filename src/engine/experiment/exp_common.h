#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/control/run_sample.h"
#include "engine/experiment/exp_runs.h"
#include "engine/journal/run_data_csv.h"

namespace quorvel {

// What both experiment objects hold besides their instrument and step program: their
// runs (exp_runs.h) and the recorded samples (Ch2Set: the type of the second channel's set
// column). The owner thread alone writes the run data.
template <class Ch2Set>
class CExpCommon : public CExpRuns {
public:
    // One combined sample, kept in the run data and written to the journal.
    void AppendSample(const CRunSample& sample) {
        TimeLog.push_back(sample.time);
        SetSpeedLog.push_back(sample.setSpeed);
        ActSpeedLog.push_back(sample.speed);
        if constexpr (std::is_same_v<Ch2Set, float>) {
            Ch2SetLog.push_back(static_cast<float>(sample.secondSet / 10.0));
        } else {
            Ch2SetLog.push_back(sample.secondSet);
        }
        Ch2ActLog.push_back(static_cast<float>(sample.second / 10.0));
        GapLog.push_back(sample.gapSeconds);
        if (journal.State() != CJournalState::kWriting) return;
        std::string line;
        AppendCsvSampleLine(
            sample.time, [this](std::string* out) { AppendSampleValues(TimeLog.size() - 1, out); },
            &line);
        journal.Append(line);
    }

    // Sample i as it was taken in: the values back in tenths, the gap before it.
    CRunSample SampleAt(size_t i) const {
        CRunSample sample;
        sample.time = TimeLog[i];
        sample.setSpeed = SetSpeedLog[i];
        sample.speed = ActSpeedLog[i];
        if constexpr (std::is_same_v<Ch2Set, float>) {
            sample.secondSet = static_cast<int32_t>(std::lround(Ch2SetLog[i] * 10.0));
        } else {
            sample.secondSet = Ch2SetLog[i];
        }
        sample.second = static_cast<int32_t>(std::lround(Ch2ActLog[i] * 10.0));
        sample.gapSeconds = GapLog[i];
        return sample;
    }

    // The value columns of sample i as the export writes them: speeds, then the second
    // channel (magnetic: set and shown temperature; overhead: reading, then its state).
    void AppendSampleValues(size_t i, std::string* line) const {
        AppendCsvNumber(SetSpeedLog[i], line);
        *line += ',';
        AppendCsvNumber(ActSpeedLog[i], line);
        *line += ',';
        if constexpr (std::is_same_v<Ch2Set, float>) {
            AppendCsvNumber(Ch2SetLog[i], line);
            *line += ',';
            AppendCsvNumber(Ch2ActLog[i], line);
        } else {
            AppendCsvNumber(Ch2ActLog[i], line);
            *line += ',';
            AppendCsvNumber(Ch2SetLog[i], line);
        }
    }

    // The export's header texts.
    static std::vector<int> ExportHeaderIds() {
        if constexpr (std::is_same_v<Ch2Set, float>) return {184, 185, 156, 157, 158, 159};
        return {184, 185, 156, 157, 159, 161};
    }

    void ClearRunData() {
        TimeLog.clear();
        SetSpeedLog.clear();
        ActSpeedLog.clear();
        Ch2SetLog.clear();
        Ch2ActLog.clear();
        GapLog.clear();
    }

    std::vector<int64_t> TimeLog;
    std::vector<int32_t> SetSpeedLog;
    std::vector<int32_t> ActSpeedLog;
    std::vector<Ch2Set> Ch2SetLog;
    std::vector<float> Ch2ActLog;
    std::vector<int32_t> GapLog;  // seconds without a sample before each one
};

}  // namespace quorvel
