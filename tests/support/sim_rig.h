#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "device/mag_instru.h"
#include "device/ohs_instru.h"
#include "mag_sim_model.h"
#include "ohs_sim_model.h"
#include "sim_device.h"

namespace quorvel::test {

// Unique per test so parallel tests never share a log file.
inline std::string TestLogName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("test_") + info->test_suite_name() + "_" + info->name();
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    return name;
}

inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A simulated instrument on a pseudo-terminal and a protocol channel of type Proc opened
// on it, logging into a plain-named file of the test's own.
template <class TModel, class Proc>
class CSimRig {
public:
    explicit CSimRig(int model, sim::CSimOptions options = {})
        : CSimRig(std::make_unique<TModel>(model), std::move(options)) {}

    TModel& Model() { return *model_; }
    std::vector<uint8_t> Codes() { return device.Transcript().RequestCodes(); }
    std::string LogText() const { return ReadWholeFile(logPath); }
    static std::string LogName() { return TestLogName(); }

protected:
    CSimRig(std::unique_ptr<TModel> model, sim::CSimOptions options)
        : model_(model.get()), device(std::move(model), std::move(options)) {
        EXPECT_EQ(device.Start(), 0);
        proc.SetPortName(device.PortPath());
        EXPECT_EQ(proc.OpenPort(), 0);
        proc.stampedLog = 0;
        EXPECT_EQ(proc.OpenLog(LogName()), 0);
        logPath = proc.LogPath();
        std::ofstream(logPath, std::ios::trunc);  // the log is appended to; start it empty
    }

private:
    TModel* model_;  // owned by the device

public:
    sim::CSimDevice device;
    Proc proc;
    std::string logPath;
};

class CMagSimRig : public CSimRig<sim::CMagSimModel, CMagInstru> {
public:
    explicit CMagSimRig(int model, sim::CSimOptions options = {})
        : CSimRig(model, std::move(options)) {
        proc.shortReplies = model == 2 ? 1 : 0;
    }
};

using COhsSimRig = CSimRig<sim::COhsSimModel, COhSInstru>;

}  // namespace quorvel::test
