/*
 * Checks the per-model capability tables for the magnetic and overhead instruments, the
 * simulator's default overhead model and its command-line fault options, the picture file name
 * chosen for each model index, and the temperature filter's ring average. Each table test builds a
 * fresh instrument object and passes a model number through SetMagModel or SetOhsModel. It then
 * compares every flag and range against one row, streaming the model number so a failing row can
 * be identified. The filter tests feed readings in order into a fresh CTemperatureFilter and check
 * only the value returned by the last Feed.
 */
#include "device/instrument_models.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/mag_instru.h"
#include "device/ohs_instru.h"
#include "sim_options.h"

namespace quorvel {
namespace {

// One expected row for a magnetic model. Flags are 0 or 1, and -1 in a speed or temperature field
// marks a range the model lacks: model 3 has no stirrer, so all three of its speed fields are -1.
struct CMagRow {
    int model;
    int stir, heat, heatMode, timer;
    int speedMin, speedMax, speedGrain;
    float tempMin, tempMax;
    int cmdSetB, shortReplies;
};

TEST(InstrumentModels, MagneticModelsSetCapabilitiesRangesAndCommandSet) {
    // Models 12 and -7 lie outside the table and come back with every capability cleared and every
    // range at -1. Model -1 gets exactly the same values as model 9.
    const CMagRow rows[] = {
        {0, 1, 1, 1, 1, 100, 1500, 10, 25, 340, 1, 0},
        {2, 1, 1, 0, 0, 100, 1500, 10, 25, 550, 1, 1},
        {3, 0, 1, 0, 1, -1, -1, -1, 25, 550, 0, 0},
        {5, 1, 0, 0, 1, 50, 1500, 1, -1, -1, 0, 0},
        {6, 1, 1, 0, 1, 50, 1500, 1, 25, 550, 0, 0},
        {9, 1, 1, 1, 1, 50, 1500, 1, 25, 340, 0, 0},
        {11, 1, 1, 0, 1, 50, 1500, 1, 25, 550, 0, 0},
        {-1, 1, 1, 1, 1, 50, 1500, 1, 25, 340, 0, 0},
        {12, 0, 0, 0, 0, -1, -1, -1, -1, -1, 0, 0},
        {-7, 0, 0, 0, 0, -1, -1, -1, -1, -1, 0, 0},
    };
    for (const auto& r : rows) {
        CMagInstru m;
        SetMagModel(m, r.model);
        // -1 is stored as index 9, matching its row. Every other number, even the out-of-table 12
        // and -7, is stored as given.
        const int expectedIndex = r.model == -1 ? 9 : r.model;
        EXPECT_EQ(m.modelIndex, expectedIndex);
        EXPECT_EQ(m.hasStir, r.stir) << r.model;
        EXPECT_EQ(m.hasHeat, r.heat) << r.model;
        EXPECT_EQ(m.hasHeatMode, r.heatMode) << r.model;
        EXPECT_EQ(m.hasTimer, r.timer) << r.model;
        EXPECT_EQ(m.speedMin, r.speedMin) << r.model;
        EXPECT_EQ(m.speedMax, r.speedMax) << r.model;
        EXPECT_EQ(m.speedGrain, r.speedGrain) << r.model;
        // Exact float comparison is sound here because every expected bound is a whole number that
        // a float holds exactly.
        EXPECT_EQ(m.tempMin, r.tempMin) << r.model;
        EXPECT_EQ(m.tempMax, r.tempMax) << r.model;
        EXPECT_EQ(m.cmdSetB, r.cmdSetB) << r.model;
        EXPECT_EQ(m.shortReplies, r.shortReplies) << r.model;
    }
}

TEST(InstrumentModels, OverheadModelsSetCapabilitiesAndSpeedRange) {
    // One expected overhead row. level3 and level2 say whether the model has the three-level or
    // the two-level selection. Speeds of -1 mean there is no motor range.
    struct CRow {
        int model, cmdSetB, stir, aux, timer, level3, level2, speedMin, speedMax;
    };
    // Model -1 mirrors model 3's row, just as -1 mirrors model 9 in the magnetic table. Model 6
    // lies outside the table and comes back with everything cleared.
    const CRow rows[] = {
        {0, 1, 1, 0, 1, 0, 0, 50, 2200},  {2, 1, 1, 0, 1, 0, 0, 50, 1100},
        {3, 0, 1, 1, 1, 1, 0, 50, 2200},  {5, 0, 1, 1, 1, 0, 1, 10, 2000},
        {-1, 0, 1, 1, 1, 1, 0, 50, 2200}, {6, 0, 0, 0, 0, 0, 0, -1, -1},
    };
    for (const auto& r : rows) {
        COhSInstru o;
        SetOhsModel(o, r.model);
        EXPECT_EQ(o.cmdSetB, r.cmdSetB) << r.model;
        EXPECT_EQ(o.hasStir, r.stir) << r.model;
        EXPECT_EQ(o.hasAux, r.aux) << r.model;
        EXPECT_EQ(o.hasTimer, r.timer) << r.model;
        EXPECT_EQ(o.hasLevel3, r.level3) << r.model;
        EXPECT_EQ(o.hasLevel2, r.level2) << r.model;
        EXPECT_EQ(o.speedMin, r.speedMin) << r.model;
        EXPECT_EQ(o.speedMax, r.speedMax) << r.model;
    }
}

// tools/run starts the overhead simulator without a model: it must play the model the
// station offers before one was chosen, or a new user connects it as the wrong one.
TEST(InstrumentModels, TheOverheadSimulatorPlaysTheModelTheStationOffersFirst) {
    // No --model flag is given, so the parsed model can only come from the parser's default.
    const char* const argv[] = {"quorvel-sim", "--family", "overhead"};
    sim::CSimCommandLine line;
    // An empty string from ParseSimCommandLine means the line was accepted.
    ASSERT_EQ(sim::ParseSimCommandLine(3, argv, &line), "");
    EXPECT_EQ(line.model, kOhsDefaultModel);
}

// The name is the family prefix plus modelIndex + 1, so index 0 gives Lumo-1 and 11 gives Lumo-12.
// Index -1 leaves only the extension, overhead index 3 takes .jpg, and index 6, outside the
// overhead table, yields an empty name.
TEST(InstrumentModels, PictureNames) {
    CMagInstru m;
    m.modelIndex = 0;
    EXPECT_EQ(ModelPictureName(m), "Lumo-1.png");
    m.modelIndex = 11;
    EXPECT_EQ(ModelPictureName(m), "Lumo-12.png");
    m.modelIndex = -1;
    EXPECT_EQ(ModelPictureName(m), ".png");
    COhSInstru o;
    o.modelIndex = 2;
    EXPECT_EQ(ModelPictureName(o), "Torva-3.png");
    o.modelIndex = 3;
    EXPECT_EQ(ModelPictureName(o), "Torva-4.jpg");
    o.modelIndex = 6;
    EXPECT_EQ(ModelPictureName(o), "");
}

TEST(TemperatureFilter, AveragesAndPullsTowardTheSetValueWhileHeating) {
    // readings are fed in order; shown is the value returned by the last Feed.
    struct CCase {
        const char* what;
        std::vector<int> readings;
        int set;
        bool heating;
        int shown;
    };
    // The first reading fills the whole ring, so later readings replace copies of it. With set
    // value 300 and heating on, an average of 280 comes out as 300, 255 as 289 and 345 as 311. A
    // first reading of 250 stays 250. In the ring case, the ten 200s displace every copy of 100.
    // For {-5, -4}, the sum -49 over ten gives -4.9, which truncates to -4.
    const CCase cases[] = {
        {"first reading fills the ring; 50 away is not near", {250}, 300, true, 250},
        {"near and below: pulled to the set value", std::vector<int>(10, 280), 300, true, 300},
        {"near but farther than 10 after the pull", std::vector<int>(10, 255), 300, true, 289},
        {"near and above", std::vector<int>(10, 345), 300, true, 311},
        {"heating off: plain average", std::vector<int>(10, 280), 300, false, 280},
        {"ring of ten", {100, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200}, 0, false, 200},
        {"average truncates toward zero", {-5, -4}, 0, false, -4},
    };
    for (const auto& c : cases) {
        // A new filter for each case, so no ring contents carry over between cases.
        CTemperatureFilter filter;
        int shown = 0;
        for (const int r : c.readings)
            shown = filter.Feed(r, c.set, c.heating);
        EXPECT_EQ(shown, c.shown) << c.what;
    }
}

// After ten readings of 500, Restart sets the shown value to 0 and drops the ring. The next
// reading of 200 therefore refills it and comes back as 200, not averaged with 500s.
TEST(TemperatureFilter, RestartForgetsTheHistory) {
    CTemperatureFilter filter;
    for (int i = 0; i < 10; ++i)
        filter.Feed(500, 0, false);
    filter.Restart();
    EXPECT_EQ(filter.filterShown, 0);
    EXPECT_EQ(filter.Feed(200, 0, false), 200);
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

// Each case appends its flags after the program name. A refused line must return a message
// containing the case's fragment.
TEST(InstrumentModels, TheSimulatorsPlateFaultsAreReadOrRefusedWithTheirReason) {
    struct CCase {
        std::vector<const char*> args;
        const char* error;  // a part of the complaint; empty: accepted
    };
    const CCase cases[] = {
        {{"--max-speed", "200", "--heat-lag", "600.5", "--pin-temp", "-5"}, ""},
        {{"--max-speed", "fast"}, "max speed"},
        {{"--heat-lag", "0"}, "heat lag"},
        {{"--pin-temp", "80C"}, "pinned temperature"},
        {{"--pin-temp"}, "needs a value"},
    };
    for (const CCase& c : cases) {
        std::vector<const char*> argv{"quorvel-sim"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        sim::CSimCommandLine line;
        const std::string error =
            sim::ParseSimCommandLine(static_cast<int>(argv.size()), argv.data(), &line);
        // The accepted case's empty fragment is found in any message, so the emptiness check after
        // this is what proves that line was accepted.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.args[0] << ": " << error;
        // Refused cases end here; only the accepted case checks the parsed values.
        if (*c.error != '\0') continue;
        EXPECT_TRUE(error.empty()) << error;
        EXPECT_EQ(line.tuning.maxSpeed, 200);
        EXPECT_DOUBLE_EQ(line.heatLagSeconds, 600.5);
        // A negative pinned temperature of -5 is accepted, and Pinned then reports a pin as set.
        EXPECT_TRUE(line.tuning.Pinned());
        EXPECT_DOUBLE_EQ(line.tuning.pinnedTemp, -5.0);
    }
}

}  // namespace
}  // namespace quorvel
