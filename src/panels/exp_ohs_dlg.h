#pragma once

#include "panels/exp_page.h"
#include "panels/ohs_panel_slot.h"

namespace quorvel {

class COhSExp;

// The panel the overhead page hosts; the overhead panel takes the same arguments
// (experiment, owner, parent).
using COhSHostedPanel = COhSPanelSlot;

// The overhead stirrer's instrument page. The work page keeps it up to date but does not
// show it.
class CExpOhSDlg : public CPanelPage<COhSHostedPanel> {
public:
    CExpOhSDlg(COhSExp& exp, CEditModeAbs& owner, QWidget* parent = nullptr)
        : CPanelPage(parent, exp, owner) {}
};

}  // namespace quorvel
