#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/control/instrument_controller.h"
#include "panels/window_thread.h"

namespace quorvel {

class CExpBase;
class CExpList;
class CMagExp;
class COhSExp;

// The station's instruments: a controller over each experiment of the list (the first
// magnetic stirrer, the first overhead stirrer, then the further ones in the order they
// came), their workers' messages handled on the window thread.
class CStationInstruments {
public:
    explicit CStationInstruments(CExpList& experiments);
    // The controllers end what still runs; the close path stops it first.
    ~CStationInstruments();
    CStationInstruments(const CStationInstruments&) = delete;
    CStationInstruments& operator=(const CStationInstruments&) = delete;

    int Count() const { return static_cast<int>(controllers_.size()); }
    CInstrumentController& Controller(int index) { return *controllers_[index]; }
    const CInstrumentController& Controller(int index) const { return *controllers_[index]; }
    CExpBase& Experiment(int index);
    bool IsMagnetic(int index) const;
    // A new experiment of a family that keeps its files where the first of its family
    // does; not yet one of the station's.
    std::unique_ptr<CExpBase> NewExperiment(bool magnetic);
    // One more instrument, with its controller: its index, or -1 when the station serves as
    // many as it can (the experiment is dropped).
    int Add(std::unique_ptr<CExpBase> experiment);
    // Magnetic stirrers first, then overhead stirrers, each in the order they came.
    std::vector<int> ShownOrder() const;
    // The position of the instrument among those of its family (0: the first).
    int OrdinalInFamily(int index) const;
    // Which settings section of its family remembers the instrument (0: the family's
    // first), given on first use: the lowest no other instrument of the family holds.
    int SettingsPlace(int index);
    // The section of its alarm thresholds, which goes with its remembered section, not
    // with its position among the station's instruments.
    std::string AlarmSection(int index);

    CInstrumentController& MagController() { return *controllers_[0]; }
    CInstrumentController& OhsController() { return *controllers_[1]; }
    CMagExp& MagExp();
    COhSExp& OhsExp();
    // Every instrument's controller, in the order they came.
    const std::vector<std::unique_ptr<CInstrumentController>>& Controllers() const {
        return controllers_;
    }

    // The thread the controllers belong to (the window thread).
    COwnerThread& Owner() { return windowThread_; }

    // The close path: every running function of every instrument stopped as its stop button
    // does (a program without its question), every worker joined. The number of functions
    // that did not stop cleanly.
    int StopEverything();

private:
    void AddController(CExpBase& experiment);

    CWindowThread windowThread_;
    CExpList& experiments_;
    std::vector<std::unique_ptr<CInstrumentController>> controllers_;
};

}  // namespace quorvel
