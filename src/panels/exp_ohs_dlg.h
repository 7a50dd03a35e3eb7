#pragma once

#include "panels/exp_page.h"
#include "panels/ohs_ctrl_dlg.h"

namespace quorvel {

// The overhead stirrer's instrument page: hosts the overhead panel.
class CExpOhSDlg : public CPanelPage<COverheadCtrlDlg> {
public:
    CExpOhSDlg(CInstrumentController& controller, COhSExp& exp, QWidget* parent = nullptr)
        : CPanelPage(parent, controller, exp) {}
};

}  // namespace quorvel
