#pragma once

#include <utility>

#include "panels/edit_mode_abs.h"
#include "panels/page_swt_prm.h"
#include "widgets/my_base_dlg.h"

namespace quorvel {

// A tab button shows it belongs to the shown page with its normal and pressed colours
// swapped; swapping them again shows it released.
void SwapPressedLook(CMyBt& button);

// The frame one control panel lives in: the panel fills the page, is shown when the page
// is activated, and gets every state code, text refresh and font refresh the page gets.
class CExpPage : public CMyBaseDlg, public CEditModeAbs, public CPageSwtPrm {
public:
    // 1 a repeat (nothing passed on); 2 code 0; 0 passed to the panel.
    int SetEditMode(int code, bool redraw) override;
    // The page font at a design height, and the panel's texts after a language switch.
    void RefreshTexts(int fontHeight);
    // The page font at a design height, and the panel's fonts after the scale changed.
    void RefreshFonts(int fontHeight);
    bool Activated() const { return activated_; }
    // The tab button, if any, shows whether its page is the one shown.
    void ShowTabPressed(bool pressed);

protected:
    explicit CExpPage(QWidget* parent);

    virtual void PanelSetEditMode(int code, bool redraw) = 0;
    virtual void PanelRefreshTexts() = 0;
    virtual void PanelRefreshFonts() = 0;
    // Runs the panel's initialisation even while the page stays hidden.
    virtual void PanelInit() = 0;

    void PrepareData() override;
    void SetDlgFont() override;
    void LayoutChildren() override;
    void LoadValues() override;
    void ShowChildren() override;

private:
    void Activate();
    void ApplyPageFont(int fontHeight);

    bool activated_ = false;
    bool tabPressed_ = false;
};

// A page that owns a panel of type Panel, made with the given arguments, the page as the
// owner of its state codes (so a panel's codes reach its own page only) and the page as its
// parent.
template <class Panel>
class CPanelPage : public CExpPage {
public:
    template <class... Args>
    explicit CPanelPage(QWidget* parent, Args&&... args)
        : CExpPage(parent),
          panel_(std::forward<Args>(args)..., static_cast<CEditModeAbs&>(*this), this) {
        hostedPanel = &panel_;
        panel_.hide();
    }

    Panel& HostedPanel() { return panel_; }

protected:
    void PanelSetEditMode(int code, bool redraw) override { panel_.SetEditMode(code, redraw); }
    void PanelRefreshTexts() override { panel_.RefreshTexts(); }
    void PanelRefreshFonts() override { panel_.RefreshFonts(); }
    void PanelInit() override { panel_.InitDialog(); }

private:
    Panel panel_;
};

}  // namespace quorvel
