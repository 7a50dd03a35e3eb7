#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/run_data_csv.h"
#include "engine/run_journal.h"
#include "engine/run_outcome.h"
#include "platform/message_target.h"
#include "platform/number_text.h"

namespace quorvel {

// What both experiment objects hold besides their instrument and step program: where the
// workers report, the workers and their outcomes, the operator's speed and timer values,
// the check messages and the recorded samples (Ch2Set: the type of the second channel's
// set column). The UI thread alone writes the set values and the run data.
template <class Ch2Set>
class CExpCommon {
public:
    // Stores both texts and their values (text that is not a number counts 0) and the
    // total in minutes.
    int SetTimeText(const std::string& hoursText, const std::string& minutesText) {
        SetTimeHourText = hoursText;
        SetTimeMinText = minutesText;
        SetTimeHour = static_cast<float>(LeadingDecimal(hoursText));
        SetTimeMin = static_cast<float>(LeadingDecimal(minutesText));
        SetTime = SetTimeMin + SetTimeHour * 60.0f;
        return 0;
    }

    std::string GetSpeedErr() const { return SpeedErr; }
    std::string GetTemErr() const { return TemErr; }
    std::string GetTimeErr() const { return TimeErr; }

    // The program check of this kind has nothing to complain about; it clears its texts.
    int CheckProgram() {
        ReservedErr1.clear();
        ReservedErr2.clear();
        return 0;
    }

    // One combined sample (WM_RECORD_DATA) handled at the given time.
    void AppendSample(uintptr_t wParam, intptr_t lParam, int64_t secondsSinceEpoch) {
        const auto l = static_cast<uint64_t>(lParam);
        TimeLog.push_back(secondsSinceEpoch);
        SetSpeedLog.push_back(High(wParam));
        ActSpeedLog.push_back(Low(wParam));
        if constexpr (std::is_same_v<Ch2Set, float>) {
            Ch2SetLog.push_back(static_cast<float>(High(l) / 10.0));
        } else {
            Ch2SetLog.push_back(High(l));
        }
        Ch2ActLog.push_back(static_cast<float>(Low(l) / 10.0));
        if (journal.State() != CJournalState::kWriting) return;
        std::string line;
        AppendCsvSampleLine(
            secondsSinceEpoch,
            [this](std::string* out) { AppendSampleValues(TimeLog.size() - 1, out); }, &line);
        journal.Append(line);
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
    }

    int JoinSpeedWorker() { return JoinWorker(SpeedThread); }
    int JoinTemWorker() { return JoinWorker(TemThread); }
    int JoinTimerWorker() { return JoinWorker(TimerThread); }
    // A recording or program that ended by itself also ends the journal, once neither runs.
    int JoinRecordWorker() {
        JoinWorker(RecordThread);
        EndJournalIfIdle(EndingOf(RecordRunRes));
        return 0;
    }
    int JoinProgWorker() {
        JoinWorker(ProgThread);
        EndJournalIfIdle(EndingOf(ProgRunRes));
        return 0;
    }

    // Ends the run's journal as how ("completed", "failed", "stopped") unless a recording
    // or a program still runs: both feed the same samples.
    void EndJournalIfIdle(const std::string& how) {
        const auto running = [](const CWorkerSlot& slot) { return slot && !slot->Finished(); };
        if (!running(RecordThread) && !running(ProgThread)) journal.Close(how);
    }

    static const char* EndingOf(int outcome) {
        return outcome == 0 ? "completed" : (outcome == 1 ? "failed" : "stopped");
    }

    // Written by the recording and program workers when they start.
    void SetStartStamp(const std::string& stamp) {
        std::lock_guard lock(stampMutex_);
        StartStamp = stamp;
    }
    std::string GetStartStamp() const {
        std::lock_guard lock(stampMutex_);
        return StartStamp;
    }

    // Set by the UI thread before each start while other workers may be reading it.
    std::atomic<CMessageTarget*> PanelWnd{nullptr};
    CWorkerSlot SpeedThread;
    CWorkerSlot TemThread;
    CWorkerSlot TimerThread;
    CWorkerSlot RecordThread;
    CWorkerSlot ProgThread;
    std::vector<int64_t> TimeLog;
    std::vector<int32_t> SetSpeedLog;
    std::vector<int32_t> ActSpeedLog;
    std::vector<Ch2Set> Ch2SetLog;
    std::vector<float> Ch2ActLog;
    std::string SpeedErr;
    std::string TemErr;
    std::string TimeErr;
    std::string ReservedErr1;
    std::string ReservedErr2;
    std::string SetSpeedText;
    int32_t SetSpeed = -1;
    std::string SetTimeHourText;
    std::string SetTimeMinText;
    float SetTimeHour = -1.0f;
    float SetTimeMin = -1.0f;
    float SetTime = 0.0f;
    CRunOutcome SpeedRunRes{-1};
    CRunOutcome TemRunRes{-1};
    CRunOutcome TimerRunRes{-1};
    CRunOutcome RecordRunRes{-1};
    CRunOutcome ProgRunRes{-1};
    int32_t CrvTimeSpan = 300;
    // The samples of the current recording or program on disk; its folder (empty: the
    // station's runs folder). Written by the UI thread only.
    CRunJournal journal;
    std::string journalFolder;
    // How long a worker keeps retrying an instrument that stopped answering; 0 ends it at
    // the first failed command. Set by the UI thread before a start.
    std::atomic<int> linkGraceMs{kDefaultLinkGraceMs};
    static constexpr int kDefaultLinkGraceMs = 60000;

private:
    static int32_t High(uint64_t v) { return static_cast<int32_t>((v >> 16) & 0xFFFF); }
    static int32_t Low(uint64_t v) { return static_cast<int32_t>(v & 0xFFFF); }

    mutable std::mutex stampMutex_;
    std::string StartStamp;
};

}  // namespace quorvel
