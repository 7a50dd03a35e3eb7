#pragma once

#include <QString>
#include <string>
#include <vector>

#include "panels/state_codes.h"

namespace quorvel {
class CMagCtrlDlg;
class CMagExp;
}  // namespace quorvel

namespace quorvel::soak {

// Plays the operator at the magnetic panel of the running station: a program of many
// steps from the step list, then a recording of two minutes, and so on, each started with
// the panel's own buttons.
class CStationDriver {
public:
    CStationDriver(CMagCtrlDlg& panel, CMagExp& exp);

    // Fills the step list with the program.
    void FillProgram();
    // Starts the next run when none runs and mayStart allows it; stops a recording that
    // has run its time; counts the seconds in which a read-out says the link is lost.
    void Serve(bool mayStart);
    // Stops a run still going.
    void Stop();
    // Workers of the experiment that still exist (none once every run ended).
    int WorkersLeft() const;

    std::vector<std::string> journals;
    int lostSeconds = 0;

private:
    void Start(CRunKind kind);
    bool Busy(CRunKind kind) const;

    CMagCtrlDlg& panel_;
    CMagExp& exp_;
    CRunKind next_ = CRunKind::kProgram;
    CRunKind running_ = CRunKind::kProgram;
    bool anyRunning_ = false;
    int64_t startedMs_ = 0;
    int64_t lastLostSecond_ = -1;
    QString lostText_;
};

}  // namespace quorvel::soak
