/*
 * Checks how the magnetic and overhead experiments take in and give back samples: DecodeSample
 * splits two packed 32-bit words into four 16-bit halves, AppendSample files them in the
 * experiment's logs, SampleAt rebuilds a sample, and the CSV exports write the logs out. The
 * fixture fixes the time zone and gives each test its own export path.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include "engine/experiment/mag_exp.h"
#include "engine/experiment/ohs_exp.h"
#include "language/language_info.h"
#include "platform/program_dir.h"
#include "support/sim_rig.h"

namespace quorvel {
namespace {

std::string T(int id) {
    return CLanguageInfo::GetInstance()->GetText(id);
}

class RunData : public ::testing::Test {
protected:
    void SetUp() override {
        // With TZ at UTC the exported times do not depend on the machine's zone, so the epoch
        // constants give exactly the times in the expected rows.
        setenv("TZ", "UTC", 1);
        tzset();
        // Named after the running test, so each test writes its own file.
        path_ = ProgramDir() + "log/" + test::TestLogName() + ".csv";
    }
    std::string path_;
};

constexpr int64_t k2024May6 = 1714979289;  // 2024-05-06 07:08:09 UTC

TEST_F(RunData, ASampleIsSplitIntoItsHalves) {
    CMagExp mag;
    // The upper half is the set value and the lower half the actual: 600<<16|587 gives 600 and 587
    // tenths, logged as 60.0 and 58.7.
    mag.AppendSample(DecodeSample((500u << 16) | 499u, (600 << 16) | 587, k2024May6));
    EXPECT_EQ(mag.SetSpeedLog.back(), 500);
    EXPECT_EQ(mag.ActSpeedLog.back(), 499);
    EXPECT_FLOAT_EQ(mag.Ch2SetLog.back(), 60.0f);
    EXPECT_FLOAT_EQ(mag.Ch2ActLog.back(), 58.7f);
    // -1 is all ones, so both halves of each word read 65535, and 65535 tenths give 6553.5.
    mag.AppendSample(DecodeSample(0xFFFFFFFFu, -1, k2024May6));
    EXPECT_EQ(mag.SetSpeedLog.back(), 65535) << "halves are unsigned 16-bit numbers";
    EXPECT_FLOAT_EQ(mag.Ch2ActLog.back(), 6553.5f);
    COhSExp ohs;
    // The overhead experiment keeps the upper half unscaled and divides only the lower half by
    // ten.
    ohs.AppendSample(DecodeSample(0, (3 << 16) | 1234, k2024May6));
    EXPECT_EQ(ohs.Ch2SetLog.back(), 3) << "the state byte, unscaled";
    EXPECT_FLOAT_EQ(ohs.Ch2ActLog.back(), 123.4f);
    mag.ClearRunData();
    EXPECT_TRUE(mag.TimeLog.empty() && mag.SetSpeedLog.empty() && mag.Ch2SetLog.empty());
}

// The run data give each sample back as it was taken in, with the gap before it, up to
// the largest values the halves carry.
TEST_F(RunData, SamplesComeBackAsTheyWereTakenIn) {
    const std::vector<CRunSample> taken = {
        {k2024May6, 500, 499, 600, 587, 0},
        {k2024May6 + 9, 500, 0, 600, 1, 7},
        {k2024May6 + 10, 65535, 65535, 65535, 65535, 3600},
    };
    CMagExp mag;
    COhSExp ohs;
    for (const CRunSample& sample : taken) {
        mag.AppendSample(sample);
        ohs.AppendSample(sample);
    }
    for (size_t i = 0; i < taken.size(); ++i) {
        for (const CRunSample& back : {mag.SampleAt(i), ohs.SampleAt(i)}) {
            EXPECT_EQ(back.time, taken[i].time) << i;
            EXPECT_EQ(back.setSpeed, taken[i].setSpeed) << i;
            EXPECT_EQ(back.speed, taken[i].speed) << i;
            EXPECT_EQ(back.secondSet, taken[i].secondSet) << i;
            EXPECT_EQ(back.second, taken[i].second) << i;
            EXPECT_EQ(back.gapSeconds, taken[i].gapSeconds) << i;
        }
    }
    mag.ClearRunData();
    EXPECT_TRUE(mag.GapLog.empty());
}

TEST_F(RunData, MagneticExportIsExact) {
    CMagExp mag;
    mag.AppendSample(DecodeSample((500u << 16) | 499u, (600 << 16) | 587, k2024May6));
    mag.AppendSample(DecodeSample((500u << 16) | 500u, (600 << 16) | 590, k2024May6 + 1));
    mag.AppendSample(DecodeSample((1000u << 16) | 1001u, (3400 << 16) | 2533,
                                  1735689599));  // 2024-12-31 23:59:59
    ASSERT_EQ(mag.ExportCsv(path_), 0);
    const std::string header =
        T(184) + "," + T(185) + "," + T(156) + "," + T(157) + "," + T(158) + "," + T(159) + "\n";
    // Each row holds the date, the time, the two speeds and the two second values. Whole values
    // drop their decimals, so 59.0 prints as 59, and the file ends with an empty line.
    EXPECT_EQ(test::ReadWholeFile(path_), header +
                                              "2024/05/06,07:08:09,500,499,60,58.7\n"
                                              "2024/05/06,07:08:10,500,500,60,59\n"
                                              "2024/12/31,23:59:59,1000,1001,340,253.3\n"
                                              "\n");
}

TEST_F(RunData, OverheadExportPutsTheReadingBeforeItsState) {
    COhSExp ohs;
    ohs.AppendSample(DecodeSample((800u << 16) | 790u, (1 << 16) | 1234, k2024May6));
    ASSERT_EQ(ohs.ExportCsvOhS(path_), 0);
    const std::string header =
        T(184) + "," + T(185) + "," + T(156) + "," + T(157) + "," + T(159) + "," + T(161) + "\n";
    EXPECT_EQ(test::ReadWholeFile(path_), header + "2024/05/06,07:08:09,800,790,123.4,1\n\n");
}

TEST_F(RunData, ExportFailuresAreReported) {
    CMagExp mag;
    mag.AppendSample(DecodeSample(1, 1, k2024May6));
    // The export returns -1 for an empty path, -2 when the file cannot be opened and -3 when a
    // write fails.
    EXPECT_EQ(mag.ExportCsv(""), -1);
    EXPECT_EQ(mag.ExportCsv(ProgramDir() + "log/"), -2) << "a folder";
    EXPECT_EQ(mag.ExportCsv("/nonexistent/out.csv"), -2);
    // Many rows give the export a sizeable body, and /dev/full refuses writes as out of space.
    for (int i = 0; i < 5000; ++i)
        mag.AppendSample(DecodeSample(1, 1, k2024May6 + i));
    EXPECT_EQ(mag.ExportCsv("/dev/full"), -3) << "a full disk is no success";
}

}  // namespace
}  // namespace quorvel
