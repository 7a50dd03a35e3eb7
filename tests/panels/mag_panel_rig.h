#pragma once

#include "panels/mag_ctrl_dlg.h"
#include "panels/panel_rig.h"
#include "platform/remembered_settings.h"
#include "support/exp_rig.h"

namespace quorvel::test {

// The magnetic panel, its settings file in the test's own folder.
class CMagPanelRig : public CPanelRig<CMagCtrlDlg, CMagExpRig> {
public:
    using CPanelRig::CPanelRig;
    // The panel goes first: it writes the remembered values as it goes.
    ~CMagPanelRig() { panel.reset(); }
    // Makes and shows the panel, with the remembered values as they stand.
    void Open() {
        panel = std::make_unique<CMagCtrlDlg>(controller, rig.exp, remembered, dir.Dir(), owner);
        Show();
    }
    sim::CMagSimState Instrument() { return rig.Model().State(); }

    CRememberedSettings remembered;
};

}  // namespace quorvel::test
