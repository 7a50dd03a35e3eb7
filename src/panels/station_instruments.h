#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/control/instrument_controller.h"
#include "panels/window_thread.h"

namespace quorvel {

class CExpList;
class CMagExp;
class COhSExp;

// The station's instruments: a controller over each experiment of the list, its workers'
// messages handled on the window thread.
class CStationInstruments {
public:
    explicit CStationInstruments(CExpList& experiments);
    // The controllers end what still runs; the close path stops it first.
    ~CStationInstruments();
    CStationInstruments(const CStationInstruments&) = delete;
    CStationInstruments& operator=(const CStationInstruments&) = delete;

    CInstrumentController& MagController() { return *controllers_[0]; }
    CInstrumentController& OhsController() { return *controllers_[1]; }
    CMagExp& MagExp() { return mag_; }
    COhSExp& OhsExp() { return ohs_; }
    // Magnetic first.
    const std::vector<std::unique_ptr<CInstrumentController>>& Controllers() const {
        return controllers_;
    }

    // The close path: every running function of every instrument stopped as its stop button
    // does (a program without its question), every worker joined. The number of functions
    // that did not stop cleanly.
    int StopEverything();

private:
    CWindowThread windowThread_;
    CMagExp& mag_;
    COhSExp& ohs_;
    std::vector<std::unique_ptr<CInstrumentController>> controllers_;
};

// Each controller's alarm thresholds from its section of the settings file at path.
void LoadAlarmThresholds(CStationInstruments& instruments, const std::string& path);

}  // namespace quorvel
