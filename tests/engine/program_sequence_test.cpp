/*
 * Runs magnetic programs against the rig's simulated instrument and checks the request frames
 * sent, the posted messages and the result in ProgRunRes. Each program is started with StartRun,
 * awaited through the panel's program-end message and joined. The transcript's requests are then
 * compared frame by frame with the expected ones. A stop before the end switches motor and heater
 * off, leaves ProgRunRes at -1 and posts no program end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "device/mag_commands.h"
#include "engine/control/run_control.h"
#include "engine/workers/worker_messages.h"
#include "support/exp_rig.h"
#include "support/request_frame.h"

namespace quorvel {
namespace {

using test::CMagExpRig;
using test::RequestFrame;

// A step program with cycles, rest phases, a step too short for a tick and a step without
// cycles sends exactly this, in this order.
TEST(ProgramSequence, CyclesRunAndRestPhasesSendTheDocumentedCommands) {
    CMagExpRig rig(9);
    // Worked out: 2.5 s of run gives 2 ticks and 1 s of rest 1 tick, twice over; 0.9 s gives no
    // tick, only on and off; step 3 has 0 cycles and sends nothing. That makes 6 samples.
    rig.exp.AppendStep(MagStepPrm{2.5f, 300, 40.0f, 1.0f, 2});
    rig.exp.AppendStep(MagStepPrm{0.9f, 500, 45.3f, 0.0f, 1});
    rig.exp.AppendStep(MagStepPrm{5.0f, 600, 60.0f, 5.0f, 0});
    ASSERT_EQ(StartRun(rig.family, CRunKind::kProgram, &rig.panel), 0);
    ASSERT_TRUE(rig.panel.WaitFor(WM_PROGRAM_END, 1, 30000));
    rig.exp.JoinProgWorker();

    // Switching on sets the speed, starts stirring, sets the temperature in tenths of a degree and
    // starts heating, in this order.
    const auto on = [](int speed, int tenths) {
        return std::vector<std::vector<uint8_t>>{
            RequestFrame(MAG_C_SET_SPEED, speed, 2), RequestFrame(MAG_C_STIR_SWITCH, 1, 1),
            RequestFrame(MAG_C_SET_TEMP, tenths, 2), RequestFrame(MAG_C_HEAT_SWITCH, 1, 1)};
    };
    // Each tick reads speed, temperature and status, making one sample.
    const std::vector<std::vector<uint8_t>> tick = {RequestFrame(MAG_C_READ_SPEED, 0, 0),
                                                    RequestFrame(MAG_C_READ_TEMP, 0, 0),
                                                    RequestFrame(MAG_C_READ_STATUS, 0, 0)};
    const std::vector<std::vector<uint8_t>> off = {RequestFrame(MAG_C_STIR_SWITCH, 0, 1),
                                                   RequestFrame(MAG_C_HEAT_SWITCH, 0, 1)};
    std::vector<std::vector<uint8_t>> expected;
    const auto add = [&expected](const std::vector<std::vector<uint8_t>>& frames, int times = 1) {
        for (int i = 0; i < times; ++i)
            expected.insert(expected.end(), frames.begin(), frames.end());
    };
    for (int cycle = 0; cycle < 2; ++cycle) {
        add(on(300, 400));
        add(tick, 2);
        add(off);
        add(tick, 1);
    }
    add(on(500, 453));  // 45.3 degrees, as typed, though a float holds 45.2999992
    add(off);

    std::vector<std::vector<uint8_t>> sent;
    // The transcript also holds replies, so only the requests are compared.
    for (const auto& e : rig.device.Transcript().Entries()) {
        if (e.request) sent.push_back(e.bytes);
    }
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(rig.panel.Count(WM_RECORD_DATA), 6);
    EXPECT_EQ(rig.panel.Messages().back().msg, WM_PROGRAM_END);
    EXPECT_EQ(rig.panel.Messages().back().wParam, 0u);
    EXPECT_EQ(rig.exp.ProgRunRes, 0);
}

TEST(ProgramSequence, AnEmptyProgramCompletesAtOnce) {
    CMagExpRig rig(1);
    ASSERT_EQ(StartRun(rig.family, CRunKind::kProgram, &rig.panel), 0);
    ASSERT_TRUE(rig.panel.WaitFor(WM_PROGRAM_END, 1, 2000));
    rig.exp.JoinProgWorker();
    // A program of no steps sends no frame to the instrument.
    EXPECT_TRUE(rig.Codes().empty());
    EXPECT_EQ(rig.exp.ProgRunRes, 0);
}

TEST(ProgramSequence, AStoppedProgramSwitchesMotorAndHeaterOff) {
    CMagExpRig rig(1);
    rig.exp.AppendStep(MagStepPrm{60.0f, 300, 40.0f, 0.0f, 1});
    ASSERT_EQ(StartRun(rig.family, CRunKind::kProgram, &rig.panel), 0);
    // Waiting for the first sample makes sure the motor is on before the stop.
    ASSERT_TRUE(rig.panel.WaitFor(WM_RECORD_DATA, 1, 5000));
    EXPECT_TRUE(rig.Model().State().stirOn);
    ASSERT_EQ(StopRun(rig.family, CRunKind::kProgram), 0);
    EXPECT_FALSE(rig.Model().State().stirOn);
    EXPECT_FALSE(rig.Model().State().heatOn);
    EXPECT_EQ(rig.exp.ProgRunRes, -1);
    EXPECT_EQ(rig.panel.Count(WM_PROGRAM_END), 0);
}

}  // namespace
}  // namespace quorvel
