#pragma once

#include <string>

#include "panels/exp_ms_dlg.h"
#include "panels/exp_ohs_dlg.h"

namespace quorvel {

// The work page: the magnetic and the overhead instrument page stacked on the same area.
// Only the magnetic page is shown; the overhead page gets every state code and refresh.
class CWorkDlg : public CMyBaseDlg, public CEditModeAbs {
public:
    // owner: the window the panels send their state codes to.
    CWorkDlg(CMagExp& magExp, COhSExp& ohsExp, CRememberedSettings& remembered, std::string progDir,
             CEditModeAbs& owner, QWidget* parent = nullptr);
    ~CWorkDlg() override;

    // 1 a repeat; else passed to the magnetic page, then the overhead page (2 code 0, else 0).
    int SetEditMode(int code, bool redraw) override;
    // After a language switch: fonts at 17 and every caption of both panels.
    void RefreshTexts();
    // After the scale changed: fonts at 18 and the fonts of both panels.
    void RefreshFonts();

    CExpMSDlg& MagPage() { return *magPage_; }
    CExpOhSDlg& OhsPage() { return *ohsPage_; }

protected:
    void PrepareData() override;
    void LayoutChildren() override;
    void ShowChildren() override;

private:
    void SetPagesFont(int fontHeight);

    // Made in this order and destroyed the other way round: the overhead page goes first.
    std::unique_ptr<CExpMSDlg> magPage_;
    std::unique_ptr<CExpOhSDlg> ohsPage_;
    int code_ = 0;
};

}  // namespace quorvel
