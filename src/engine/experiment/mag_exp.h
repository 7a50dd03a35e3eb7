#pragma once

#include <atomic>
#include <string>

#include "device/mag_instru.h"
#include "engine/experiment/exp_base.h"
#include "engine/experiment/exp_common.h"
#include "engine/program/step_mng.h"

namespace quorvel {

// Everything the station knows about the magnetic stirrer: the instrument, its step
// program, the operator's set values, the running workers and the recorded samples.
class CMagExp : public CMagInstru, public CMagStepMng, public CExpBase, public CExpCommon<float> {
public:
    CMagExp() = default;
    CMagExp(const CMagExp&) = delete;
    CMagExp& operator=(const CMagExp&) = delete;

    int CheckSpeed();
    int CheckTemp();
    int CheckTime();
    // 0 written; -1 empty path; -2 not creatable; -3 not completely written.
    int ExportCsv(const std::string& path) const;

    // How close the plate must come to a waiting program step's temperature before the
    // step's time starts, and how long the step waits at most. Set by the owner thread
    // before a start.
    std::atomic<int> waitToleranceTenths{kDefaultWaitToleranceTenths};
    std::atomic<int> maxWaitSeconds{kDefaultMaxWaitSeconds};
    static constexpr int kDefaultWaitToleranceTenths = 20;
    static constexpr int kDefaultMaxWaitSeconds = 2 * 3600;

    int32_t TemCtrlMode = 0;
    std::string SetTemText;
    float SetTem = -1.0f;
};

}  // namespace quorvel
