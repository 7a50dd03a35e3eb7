#include "panels/station_instruments.h"

#include "engine/control/alarm_settings.h"
#include "engine/experiment/exp_list.h"
#include "engine/experiment/mag_exp.h"
#include "engine/experiment/ohs_exp.h"
#include "engine/family/mag_family.h"
#include "engine/family/ohs_family.h"

namespace quorvel {

CStationInstruments::CStationInstruments(CExpList& experiments)
    : mag_(*experiments.Magnetic()), ohs_(*experiments.Overhead()) {
    controllers_.push_back(
        std::make_unique<CInstrumentController>(std::make_unique<CMagFamily>(mag_), windowThread_));
    controllers_.push_back(
        std::make_unique<CInstrumentController>(std::make_unique<COhsFamily>(ohs_), windowThread_));
}

// The controllers go before the thread object their workers' messages went to.
CStationInstruments::~CStationInstruments() {
    controllers_.clear();
}

int CStationInstruments::StopEverything() {
    int failures = 0;
    for (const auto& controller : controllers_)
        failures += controller->StopEverything();
    return failures;
}

void LoadAlarmThresholds(CStationInstruments& instruments, const std::string& path) {
    const auto& controllers = instruments.Controllers();
    for (size_t i = 0; i < controllers.size(); ++i)
        controllers[i]->SetAlarmThresholds(ReadAlarmThresholds(path, AlarmSectionOf(i)));
}

}  // namespace quorvel
