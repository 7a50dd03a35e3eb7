#pragma once

#include "panels/ohs_ctrl_dlg.h"
#include "panels/panel_rig.h"
#include "support/exp_rig.h"

namespace quorvel::test {

// The overhead panel on a simulated overhead stirrer.
class COhsPanelRig : public CPanelRig<COverheadCtrlDlg, COhsExpRig> {
public:
    using CPanelRig::CPanelRig;
    void Open() {
        panel = std::make_unique<COverheadCtrlDlg>(rig.exp, owner);
        Show();
    }
    sim::COhsSimState Instrument() { return rig.Model().State(); }
};

}  // namespace quorvel::test
