#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "engine/control/run_kind.h"
#include "engine/control/run_outcome.h"
#include "engine/journal/run_journal.h"
#include "platform/message_target.h"
#include "platform/number_text.h"

namespace quorvel {

// What both experiment objects hold about their runs, whatever the instrument: where the
// workers report, the workers and their outcomes, the operator's speed and timer values,
// the check messages and the run's journal. The owner thread alone writes the set values.
class CExpRuns {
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

    CWorkerSlot& SlotOf(CRunKind kind) { return *Slots()[IndexOf(kind)]; }
    CRunOutcome& OutcomeOf(CRunKind kind) { return *Outcomes()[IndexOf(kind)]; }
    // A worker that ended by itself counts as running until it is joined.
    bool HasWorker(CRunKind kind) const { return static_cast<bool>(*Slots()[IndexOf(kind)]); }
    // A worker that ended by itself but was not joined yet no longer runs.
    bool Running(CRunKind kind) const {
        const CWorkerSlot& slot = *Slots()[IndexOf(kind)];
        return slot && !slot->Finished();
    }

    // Joins the worker of a kind (nothing when there is none) and gives its outcome. A
    // recording or program that ended also ends the journal, once neither runs.
    int JoinRun(CRunKind kind) {
        JoinWorker(SlotOf(kind));
        const int outcome = OutcomeOf(kind).load();
        if (RecordsSamples(kind)) EndJournalIfIdle(EndingOf(outcome));
        return outcome;
    }
    int JoinSpeedWorker() { return JoinWorker(SpeedThread); }
    int JoinTemWorker() { return JoinWorker(TemThread); }
    int JoinTimerWorker() { return JoinWorker(TimerThread); }
    int JoinRecordWorker() {
        JoinRun(CRunKind::kRecord);
        return 0;
    }
    int JoinProgWorker() {
        JoinRun(CRunKind::kProgram);
        return 0;
    }

    // Ends the run's journal as how ("completed", "failed", "stopped") unless a recording
    // or a program still runs: both feed the same samples.
    void EndJournalIfIdle(const std::string& how) {
        if (!Running(CRunKind::kRecord) && !Running(CRunKind::kProgram)) journal.Close(how);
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

    // Set by the owner thread before each start while other workers may be reading it.
    std::atomic<CMessageTarget*> PanelWnd{nullptr};
    CWorkerSlot SpeedThread;
    CWorkerSlot TemThread;
    CWorkerSlot TimerThread;
    CWorkerSlot RecordThread;
    CWorkerSlot ProgThread;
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
    // station's runs folder).
    CRunJournal journal;
    std::string journalFolder;
    // The operator's name for the instrument ("Plate A"); empty: none given. Journals are
    // named after it.
    std::string instrumentName;
    // Which of its family's settings sections remembers the instrument (0: the first, which
    // the first instrument of the family always has); -1 while it has none yet.
    int settingsPlace = -1;
    // How long a worker keeps retrying an instrument that stopped answering; 0 ends it at
    // the first failed command. Set by the owner thread before a start.
    std::atomic<int> linkGraceMs{kDefaultLinkGraceMs};
    static constexpr int kDefaultLinkGraceMs = 60000;

private:
    std::array<const CWorkerSlot*, kRunKindCount> Slots() const {
        return {&SpeedThread, &TemThread, &TimerThread, &RecordThread, &ProgThread};
    }
    std::array<CWorkerSlot*, kRunKindCount> Slots() {
        return {&SpeedThread, &TemThread, &TimerThread, &RecordThread, &ProgThread};
    }
    std::array<CRunOutcome*, kRunKindCount> Outcomes() {
        return {&SpeedRunRes, &TemRunRes, &TimerRunRes, &RecordRunRes, &ProgRunRes};
    }

    mutable std::mutex stampMutex_;
    std::string StartStamp;
};

}  // namespace quorvel
