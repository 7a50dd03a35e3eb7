#pragma once

#include <string>
#include <vector>

#include "panels/ohs_ctrl_dlg.h"
#include "panels/panel_rig.h"
#include "platform/instrument_choices.h"
#include "support/exp_rig.h"

namespace quorvel::test {

// The overhead panel on a simulated overhead stirrer.
class COhsPanelRig : public CPanelRig<COverheadCtrlDlg, COhsExpRig> {
public:
    using CPanelRig::CPanelRig;
    void Open() {
        panel = std::make_unique<COverheadCtrlDlg>(controller, rig.exp, owner);
        Show();
    }
    // The panel before its stirrer is connected: the port closed, these ports offered, the
    // traffic logs and SoftParameter.ini in the rig's folder.
    void OpenToConnect(std::vector<std::string> ports) {
        rig.exp.ClosePort();
        rig.exp.logDir = dir.Dir() + "log/";
        panel = std::make_unique<COverheadCtrlDlg>(controller, rig.exp, owner);
        panel->SetLinkSetup(
            {[ports = std::move(ports)] { return ports; }, "OhS", [this] { Remember(); }, {}, {}});
        Show();
    }
    sim::COhsSimState Instrument() { return rig.Model().State(); }
    // What the station remembers each time the strip tells it the link or model changed.
    void Remember() {
        WriteInstrumentChoices(dir.Dir(), false, {{rig.exp.portName, rig.exp.modelIndex, ""}});
    }
    CInstrumentChoice Remembered() { return ReadInstrumentChoices(dir.Dir(), false).front(); }
};

}  // namespace quorvel::test
