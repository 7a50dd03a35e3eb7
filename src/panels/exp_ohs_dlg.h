#pragma once

#include "panels/exp_page.h"
#include "panels/ohs_ctrl_dlg.h"

namespace quorvel {

// The overhead stirrer's instrument page. The work page keeps it up to date but does not
// show it.
class CExpOhSDlg : public CPanelPage<COverheadCtrlDlg> {
public:
    CExpOhSDlg(COhSExp& exp, CEditModeAbs& owner, QWidget* parent = nullptr)
        : CPanelPage(parent, exp, owner) {}
};

}  // namespace quorvel
