#pragma once

#include "panels/edit_mode_abs.h"
#include "widgets/my_base_dlg.h"

namespace quorvel {

class COhSExp;

// Stands where the overhead panel goes until it is built: an empty page that takes the
// state codes and refreshes the overhead panel will take, so the chain is complete.
class COhSPanelSlot : public CMyBaseDlg, public CEditModeAbs {
public:
    COhSPanelSlot(COhSExp& /*exp*/, CEditModeAbs& /*owner*/, QWidget* parent)
        : CMyBaseDlg(Kind::ChildPage, parent) {
        frameWidth = 0;
    }

    int SetEditMode(int code, bool /*redraw*/) override {
        ++calls_;
        if (code == code_) return 1;
        code_ = code;
        return code == 0 ? 2 : 0;
    }
    int CurrentCode() const { return code_; }
    // Every call, repeats included, so an owner that forwards a repeat shows.
    int SetEditModeCalls() const { return calls_; }
    void RefreshTexts() { ++textRefreshes_; }
    void RefreshFonts() { ++fontRefreshes_; }
    int TextRefreshes() const { return textRefreshes_; }
    int FontRefreshes() const { return fontRefreshes_; }

private:
    int code_ = 0;
    int calls_ = 0;
    int textRefreshes_ = 0;
    int fontRefreshes_ = 0;
};

}  // namespace quorvel
