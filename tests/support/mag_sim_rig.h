#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "device/mag_com_proc.h"
#include "mag_sim_model.h"
#include "sim_device.h"

namespace quorvel::test {

// A simulated magnetic stirrer on a pseudo-terminal and a protocol channel opened on it,
// logging into a plain-named file of the test's own.
class CMagSimRig {
public:
    explicit CMagSimRig(int model, sim::CSimOptions options = {})
        : modelPtr_(new sim::CMagSimModel(model)),
          device(std::unique_ptr<sim::CSimInstrument>(modelPtr_), std::move(options)) {
        EXPECT_EQ(device.Start(), 0);
        proc.shortReplies = model == 2 ? 1 : 0;
        proc.SetPortName(device.PortPath());
        EXPECT_EQ(proc.OpenPort(), 0);
        proc.stampedLog = 0;
        EXPECT_EQ(proc.OpenLog(LogName()), 0);
        logPath = proc.LogPath();
        std::ofstream(logPath, std::ios::trunc);  // the log is appended to; start it empty
    }

    sim::CMagSimModel& Model() { return *modelPtr_; }
    std::vector<uint8_t> Codes() { return device.Transcript().RequestCodes(); }

    std::string LogText() const {
        std::ifstream in(logPath, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Unique per test so parallel tests never share a log file.
    static std::string LogName() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("test_") + info->test_suite_name() + "_" + info->name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        return name;
    }

private:
    sim::CMagSimModel* modelPtr_;  // owned by the device

public:
    sim::CSimDevice device;
    CMagComProc proc;
    std::string logPath;
};

}  // namespace quorvel::test
