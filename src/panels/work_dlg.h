#pragma once

#include <string>

#include "panels/exp_ms_dlg.h"
#include "panels/exp_ohs_dlg.h"
#include "panels/station_instruments.h"

namespace quorvel {

// The work page: the magnetic and the overhead instrument page stacked on the same area,
// one shown at a time, chosen by their tab buttons. Each page gets the state codes of its
// own panel; a code given to the work page goes to both.
class CWorkDlg : public CMyBaseDlg, public CEditModeAbs {
public:
    enum Instrument { kMagnetic = 0, kOverhead = 1 };

    // Views of the instruments' controllers; configDir: where the panels remember what
    // they remember.
    CWorkDlg(CStationInstruments& instruments, CRememberedSettings& remembered,
             std::string configDir, QWidget* parent = nullptr);
    ~CWorkDlg() override;

    // 1 a repeat; else passed to the magnetic page, then the overhead page (2 code 0, else 0).
    int SetEditMode(int code, bool redraw) override;
    // After a language switch: fonts at 17 and every caption of both panels.
    void RefreshTexts();
    // After the scale changed: fonts at 18 and the fonts of both panels.
    void RefreshFonts();
    // The tab buttons of the two pages (made and placed by the main window); before the
    // page is initialised.
    void AttachTabs(CMyBt& magTab, CMyBt& ohsTab);
    // Shows the page of an Instrument and hides the other one.
    void ShowInstrument(int instrument);
    int ShownInstrument() const { return shown_; }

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
    int shown_ = -1;
};

}  // namespace quorvel
