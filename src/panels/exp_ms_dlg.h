#pragma once

#include "panels/exp_page.h"
#include "panels/mag_ctrl_dlg.h"

namespace quorvel {

// The magnetic stirrer's instrument page: hosts the magnetic panel.
class CExpMSDlg : public CPanelPage<CMagCtrlDlg> {
public:
    CExpMSDlg(CInstrumentController& controller, CMagExp& exp, CRememberedSettings& remembered,
              std::string progDir, QWidget* parent = nullptr)
        : CPanelPage(parent, controller, exp, remembered, std::move(progDir)) {}
};

}  // namespace quorvel
