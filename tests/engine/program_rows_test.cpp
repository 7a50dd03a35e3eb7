/*
 * Checks the validation of program table rows, whose cells are text, for magnetic and overhead
 * models, and the conversion between rows and a step list in both directions. CheckMagProgramRows
 * and CheckOhsProgramRows return 0 or -1 and write into the message either an empty string or the
 * first complaint. The tests build the expected complaints from the language singleton's text ids.
 * The model chosen with SetMagModel or SetOhsModel decides which checks apply, such as the
 * temperature and speed ranges and the levels.
 */
#include "engine/program/program_rows.h"

#include <gtest/gtest.h>

#include "device/instrument_models.h"
#include "engine/experiment/mag_exp.h"
#include "engine/experiment/ohs_exp.h"
#include "engine/experiment/ohs_levels.h"
#include "language/language_info.h"

namespace quorvel {
namespace {

// Complaints are compared as text in the current language, so the expected messages come from the
// same ids.
std::string T(int id) {
    return CLanguageInfo::GetInstance()->GetText(id);
}
// Fills the text's placeholders with the range bounds that the check reports.
std::string F(int id, std::vector<CTextArg> args) {
    return FormatText(T(id), args);
}

// Wait defaults to FALSE and ramp to empty, which makes a row with no hold.
CMagProgramRow Row(std::string run, std::string speed, std::string temp, std::string rest,
                   std::string cycles, std::string wait = "FALSE", std::string ramp = "") {
    return {std::move(run),    std::move(speed), std::move(temp), std::move(rest),
            std::move(cycles), std::move(wait),  std::move(ramp)};
}

TEST(ProgramRows, MagneticChecksTakeTheFirstComplaintOfTheFirstBadRow) {
    CMagExp m;
    SetMagModel(m, 9);
    // Model 9 heats, so temperatures are checked; the good row comes first in each call, so any
    // complaint must come from the second row.
    const CMagProgramRow good = Row("00:01:00", "500", "60.0", "00:00:10", "1");
    struct CCase {
        CMagProgramRow row;
        std::string message;
    };
    // An all-empty row gets 145, the same id as an empty temperature; 99:99:99 exceeds 359999 s,
    // which is 99:59:59; cycle counts from 0 to 100000 pass, so -1 and 100001 fail.
    const CCase cases[] = {
        {good, ""},
        {Row("", "", "", "", ""), T(145)},
        {Row("99:99:99", "500", "60", "00:00:00", "1"), F(146, {0.0, 359999.0})},
        {Row("00:01:00", "2000", "60", "00:00:00", "1"), F(147, {50, 1500})},
        {Row("00:01:00", "500", "", "00:00:00", "1"), T(145)},
        {Row("00:01:00", "500", "400", "00:00:00", "1"), F(148, {25.0, 340.0})},
        {Row("00:01:00", "500", "60", "", "1"), T(180)},
        {Row("00:01:00", "500", "60", "00:00:00", ""), T(182)},
        {Row("00:01:00", "500", "60", "00:00:00", "-1"), F(183, {0, 100000})},
        {Row("00:01:00", "500", "60", "00:00:00", "100001"), F(183, {0, 100000})},
    };
    for (const auto& c : cases) {
        // The message starts as stale to show that a passing check clears it to empty.
        std::string message = "stale";
        EXPECT_EQ(CheckMagProgramRows({good, c.row}, m, &message), c.message.empty() ? 0 : -1)
            << c.message;
        EXPECT_EQ(message, c.message);
    }
    CMagExp noHeat;
    SetMagModel(noHeat, 5);
    std::string message;
    EXPECT_EQ(CheckMagProgramRows({Row("00:01:00", "500", "", "00:00:00", "1")}, noHeat, &message),
              0)
        << "no heater, no temperature check";
}

// Waiting and ramps need a heater; a ramp is above 0 and at most 50 degrees a minute.
TEST(ProgramRows, WaitAndRampChecks) {
    CMagExp heats;
    SetMagModel(heats, 9);
    CMagExp noHeat;
    SetMagModel(noHeat, 5);
    struct CCase {
        const CMagExp& model;
        std::string wait;
        std::string ramp;
        std::string message;
    };
    // A ramp from 0.1 to 50 passes with or without wait; a ramp of 0, above 50, negative or not a
    // number gives 700 with the 50 limit. On model 5, any wait or any ramp gives 701.
    const CCase cases[] = {
        {heats, "TRUE", "", ""},
        {heats, "TRUE", "0.1", ""},
        {heats, "FALSE", "50", ""},
        {heats, "", "2.5", ""},
        {heats, "TRUE", "0", F(700, {50.0})},
        {heats, "FALSE", "50.1", F(700, {50.0})},
        {heats, "FALSE", "-3", F(700, {50.0})},
        {heats, "FALSE", "fast", F(700, {50.0})},
        {noHeat, "FALSE", "", ""},
        {noHeat, "TRUE", "", T(701)},
        {noHeat, "FALSE", "1.0", T(701)},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.wait + " / " + c.ramp);
        // With no heater the temperature stays empty, so only the wait and ramp cells decide.
        const std::string temp = c.model.hasHeat ? "60" : "";
        std::string message = "stale";
        EXPECT_EQ(
            CheckMagProgramRows({Row("00:01:00", "500", temp, "00:00:00", "1", c.wait, c.ramp)},
                                c.model, &message),
            c.message.empty() ? 0 : -1);
        EXPECT_EQ(message, c.message);
    }
}

TEST(ProgramRows, OverheadSpeedRangeFollowsTheLevelOnTwoLevelModels) {
    COhSExp two;
    SetOhsModel(two, 5);
    // Level names come from the model, so the rows use them rather than fixed strings.
    const std::string low = OhsLevelName(two, 1), high = OhsLevelName(two, 2);
    std::string message;
    // On model 5 the high level allows 50 to 2000 and the low level 10 to 400, while an empty
    // level has its own complaint, 191.
    EXPECT_EQ(CheckOhsProgramRows({{"60", "2100", high}}, two, &message), -1);
    EXPECT_EQ(message, F(195, {50, 2000}));
    EXPECT_EQ(CheckOhsProgramRows({{"60", "500", low}}, two, &message), -1);
    EXPECT_EQ(message, F(194, {10, 400}));
    EXPECT_EQ(CheckOhsProgramRows({{"60", "300", low}}, two, &message), 0);
    EXPECT_EQ(CheckOhsProgramRows({{"60", "300", ""}}, two, &message), -1);
    EXPECT_EQ(message, T(191));
    COhSExp three;
    SetOhsModel(three, 3);
    // On model 3 an unknown level name reports the allowed 1 to 3.
    EXPECT_EQ(CheckOhsProgramRows({{"60", "300", "nonsense"}}, three, &message), -1);
    EXPECT_EQ(message, F(172, {1, 3}));
    COhSExp bset;
    SetOhsModel(bset, 0);
    EXPECT_EQ(CheckOhsProgramRows({{"60", "300", ""}}, bset, &message), 0)
        << "no levels on the B set";
}

TEST(ProgramRows, ListAndProgramRoundTrip) {
    CMagExp m;
    // 3725.9 s shows as 01:02:05 with the fraction dropped, and a rest of -1 shows as 00:00:00, so
    // the round trip gives RunTime 3725 and RestTime 0.
    m.AppendStep(MagStepPrm{3725.9f, 500, 37.6f, -1.0f, 3});
    m.AppendStep(MagStepPrm{60.0f, 500, 80.0f, 0.0f, 1, true, 1.5f});
    const auto rows = MagProgramRows(m);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].runTime, "01:02:05");
    EXPECT_EQ(rows[0].temp, "37.6");
    EXPECT_EQ(rows[0].wait, "FALSE");
    EXPECT_EQ(rows[0].ramp, "");
    EXPECT_EQ(rows[0].restTime, "00:00:00");
    EXPECT_EQ(rows[1].wait, "TRUE");
    EXPECT_EQ(rows[1].ramp, "1.5");
    MagRowsToProgram(rows, &m);
    const MagStepPrm step = *m.StepList().At(0);
    EXPECT_EQ(step.RunTime, 3725.0f);
    EXPECT_EQ(step.SetSpeed, 500);
    EXPECT_FLOAT_EQ(step.SetTem, 37.6f);
    EXPECT_EQ(step.RestTime, 0.0f);
    EXPECT_EQ(step.Cycles, 3);
    EXPECT_FALSE(step.UsesHold());
    const MagStepPrm* held = m.StepList().At(1);
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(held->WaitTemp);
    EXPECT_EQ(held->RampRate, 1.5f);

    COhSExp o;
    SetOhsModel(o, 3);
    // A speed of -1 shows as an empty cell and comes back as -1; level 2 shows by its name and
    // comes back as 2.
    o.AppendStep(OhSStepPrm{90.0f, -1, 2});
    const auto ohsRows = OhsProgramRows(o, o);
    EXPECT_EQ(ohsRows[0].speed, "");
    EXPECT_EQ(ohsRows[0].level, OhsLevelName(o, 2));
    OhsRowsToProgram(ohsRows, o, &o);
    EXPECT_EQ(o.StepList().At(0)->SetLevel, 2);
    EXPECT_EQ(o.StepList().At(0)->SetSpeed, -1);
}

}  // namespace
}  // namespace quorvel
