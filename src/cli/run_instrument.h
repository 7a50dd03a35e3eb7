#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "engine/control/instrument_controller.h"

namespace quorvel {
class CMagExp;
class COhSExp;
class CFrameComProc;
}  // namespace quorvel

namespace quorvel::cli {

// The instrument a run of the tool drives: its experiment, and the controller over it,
// of the family the command line names.
class CRunInstrument {
public:
    CRunInstrument(bool overhead, COwnerThread& owner);
    ~CRunInstrument();
    CRunInstrument(const CRunInstrument&) = delete;
    CRunInstrument& operator=(const CRunInstrument&) = delete;

    CFrameComProc& Channel() { return *channel_; }
    CExpRuns& Runs() { return controller_->Family().Runs(); }
    CInstrumentController& Controller() { return *controller_; }

    // Identifies the magnetic stirrer's model (or takes the given one, >= 0) and applies it
    // as the panel does; false, having said why, when the stirrer did not report it and
    // none was given.
    bool ApplyModel(int model);
    // Reads a program file into the rows to run; false with the complaint.
    bool LoadProgram(const std::string& path, CProgramCells* cells, std::string* complaint);
    // The station's tolerance and longest wait for program steps that wait for their
    // temperature, from the settings in configDir (a magnetic stirrer's only).
    void ApplyWaitSettings(const std::string& configDir);

    // The sample lines: their header, and one sample (time, set and shown speed, the
    // second channel: set and shown temperature, or the reading's state and value).
    const char* Columns() const;
    void PrintSample(const CRunSample& sample, std::FILE* out) const;

private:
    std::unique_ptr<CMagExp> mag_;
    std::unique_ptr<COhSExp> ohs_;
    CFrameComProc* channel_ = nullptr;
    std::unique_ptr<CInstrumentController> controller_;
};

}  // namespace quorvel::cli
