/*
 * Checks the experiment objects on their own, without a controller. It covers their starting
 * values and the list that holds one magnetic and one overhead experiment. It also covers how time
 * texts turn into minutes, that joining a speed worker twice is harmless, and how the speed check
 * writes or clears its message.
 */
#include <gtest/gtest.h>

#include "engine/experiment/exp_list.h"
#include "engine/experiment/mag_exp.h"
#include "engine/experiment/ohs_exp.h"

namespace quorvel {
namespace {

TEST(Experiments, StartIdleWithNothingSet) {
    CMagExp mag;
    for (const CRunOutcome* o :
         {&mag.SpeedRunRes, &mag.TemRunRes, &mag.TimerRunRes, &mag.RecordRunRes, &mag.ProgRunRes}) {
        // An outcome of -1 means the worker of that kind has not run.
        EXPECT_EQ(o->load(), -1);
    }
    EXPECT_FALSE(mag.SpeedThread || mag.TemThread || mag.TimerThread || mag.RecordThread ||
                 mag.ProgThread);
    EXPECT_TRUE(mag.TimeLog.empty() && mag.SetSpeedLog.empty() && mag.Ch2ActLog.empty());
    EXPECT_EQ(mag.SetSpeed, -1);
    EXPECT_EQ(mag.SetTem, -1.0f);
    EXPECT_EQ(mag.TemCtrlMode, 0);
    EXPECT_EQ(mag.SetTime, 0.0f);
    EXPECT_EQ(mag.CrvTimeSpan, 300);
    EXPECT_EQ(mag.PanelWnd, nullptr);
    EXPECT_EQ(mag.modelIndex, -1);
    // FileMagic is compared as given; each experiment type has its own value.
    EXPECT_EQ(mag.FileMagic, 0x72717679);
    COhSExp ohs;
    EXPECT_EQ(ohs.SetLevel, -1);
    EXPECT_EQ(ohs.FileMagic, 0x72717681);
    EXPECT_EQ(ohs.Text(), "");
}

TEST(Experiments, TheListHoldsTheMagneticOneFirst) {
    CExpList list;
    // At returns null for any index outside the list, whether the list is empty, too short, or the
    // index is negative.
    EXPECT_EQ(list.At(1), nullptr);
    list.Append(std::make_unique<CMagExp>());
    EXPECT_EQ(list.At(1), nullptr) << "fewer than two elements";
    EXPECT_EQ(list.Overhead(), nullptr);
    CExpList full;
    FillExpList(&full);
    // FillExpList adds exactly two experiments, with the magnetic one at index 0.
    ASSERT_EQ(full.Count(), 2);
    EXPECT_NE(full.Magnetic(), nullptr);
    EXPECT_NE(full.Overhead(), nullptr);
    EXPECT_EQ(static_cast<CExpBase*>(full.Magnetic()), full.At(0));
    EXPECT_EQ(full.At(2), nullptr);
    EXPECT_EQ(full.At(-1), nullptr);
}

TEST(Experiments, TimeTextsGiveMinutesAndJoiningTwiceIsHarmless) {
    CMagExp mag;
    mag.SetTimeText("1", "30");
    // The hour and minute texts add up to minutes: 1 hour and 30 minutes gives 90.
    EXPECT_EQ(mag.SetTime, 90.0f);
    mag.SetTimeText("abc", "1.5");
    // A non-numeric hour text counts as 0, and a fractional minute text is kept, so "abc" and
    // "1.5" give 1.5 minutes.
    EXPECT_EQ(mag.SetTimeHour, 0.0f);
    EXPECT_EQ(mag.SetTime, 1.5f);
    mag.SpeedThread = CWorkerThread::Start([] { return 1; });
    // The join returns 0 even though the worker returned 1, and it clears SpeedThread, so a second
    // join with no thread also returns 0.
    EXPECT_EQ(mag.JoinSpeedWorker(), 0);
    EXPECT_FALSE(mag.SpeedThread);
    EXPECT_EQ(mag.JoinSpeedWorker(), 0);
}

TEST(Experiments, ChecksWriteTheirMessages) {
    CMagExp mag;
    mag.speedMin = 50;
    mag.speedMax = 1500;
    mag.SetSpeedText = "2000";
    mag.SetSpeed = 2000;
    // 2000 lies above speedMax of 1500, so the check fails and writes a message; a valid 500
    // clears that message again.
    EXPECT_EQ(mag.CheckSpeed(), -1);
    EXPECT_FALSE(mag.GetSpeedErr().empty());
    mag.SetSpeedText = "500";
    mag.SetSpeed = 500;
    EXPECT_EQ(mag.CheckSpeed(), 0);
    EXPECT_TRUE(mag.GetSpeedErr().empty());
    // An experiment with no program steps passes the program check.
    EXPECT_EQ(mag.CheckProgram(), 0);
}

}  // namespace
}  // namespace quorvel
