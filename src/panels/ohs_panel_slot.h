#pragma once

#include "panels/edit_mode_abs.h"
#include "widgets/my_base_dlg.h"

namespace quorvel {

class COhSExp;

// Stands where the overhead panel goes until it is built: an empty page that takes the
// state codes and the refreshes the overhead panel will take, so the chain is complete.
class COhSPanelSlot : public CMyBaseDlg, public CEditModeAbs {
public:
    COhSPanelSlot(COhSExp& /*exp*/, CEditModeAbs& /*owner*/, QWidget* parent)
        : CMyBaseDlg(Kind::ChildPage, parent) {
        frameWidth = 0;
    }

    int SetEditMode(int code, bool /*redraw*/) override {
        if (code == code_) return 1;
        code_ = code;
        return code == 0 ? 2 : 0;
    }
    int CurrentCode() const { return code_; }
    void RefreshTexts() { SetDlgFont(); }
    void RefreshFonts() { SetDlgFont(); }

private:
    int code_ = 0;
};

}  // namespace quorvel
