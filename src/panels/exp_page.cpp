/*
 * Frame that hosts one control panel and passes state codes, text refreshes and font refreshes on
 * to it. The page's own font is set at a design height and applied before each refresh reaches the
 * panel. On its first activation the page shows its panel in place of any window shown before and
 * marks its tab button as pressed by swapping that button's colours.
 */
#include "panels/exp_page.h"

#include <utility>

#include "widgets/my_bt.h"
#include "widgets/ui_scale.h"

namespace quorvel {

namespace {

constexpr int kPageFontHeight = 17;
constexpr QRgb kPageTextColour = qRgb(0x56, 0x56, 0x56);

}  // namespace

void SwapPressedLook(CMyBt& button) {
    CBtLook look = button.Look();
    // Swapping both fill and text twice gives back the first look, so the same call marks and
    // unmarks a tab.
    std::swap(look.fill[CMyBt::kNormal], look.fill[CMyBt::kPressed]);
    std::swap(look.text[CMyBt::kNormal], look.text[CMyBt::kPressed]);
    button.SetLook(look);
    button.update();
}

CExpPage::CExpPage(QWidget* parent) : CMyBaseDlg(Kind::ChildPage, parent) {}

int CExpPage::SetEditMode(int code, bool redraw) {
    // A repeated code stops here; for example code 3 then code 3 again returns 1 and the panel
    // sees only the first.
    if (code == lastCode) return 1;
    lastCode = code;
    PanelSetEditMode(code, redraw);
    // Code 0 is still passed to the panel, but reported as 2.
    return code == 0 ? 2 : 0;
}

void CExpPage::RefreshTexts(int fontHeight) {
    ApplyPageFont(fontHeight);
    PanelRefreshTexts();
}

void CExpPage::RefreshFonts(int fontHeight) {
    ApplyPageFont(fontHeight);
    PanelRefreshFonts();
}

void CExpPage::ApplyPageFont(int fontHeight) {
    SetFont(g_FontFace, ScaleXY(fontHeight), 400);
    SetTextColor(QColor(kPageTextColour));
}

void CExpPage::PrepareData() {
    frameFlag = 0;
    frameWidth = 0;
}

void CExpPage::SetDlgFont() {
    ApplyPageFont(kPageFontHeight);
}

void CExpPage::LayoutChildren() {
    CMyBaseDlg::LayoutChildren();
    if (hostedPanel != nullptr) {
        // The panel covers the whole page, and its area is added as excluded before the region is
        // computed.
        hostedPanel->setGeometry(rect());
        AddExcluded(rect());
    }
    ComputeRegion();
}

void CExpPage::LoadValues() {
    Activate();
}

void CExpPage::ShowChildren() {
    PanelInit();
    if (hostedPanel != nullptr) hostedPanel->show();
}

void CExpPage::ShowTabPressed(bool pressed) {
    // The guard keeps the look in step with tabPressed_, because each swap flips the colours
    // whatever state they are in.
    if (tabButton == nullptr || pressed == tabPressed_) return;
    SwapPressedLook(*tabButton);
    tabPressed_ = pressed;
}

void CExpPage::Activate() {
    // Runs once: later loads keep the panel and tab as they are.
    if (activated_) return;
    activated_ = true;
    ShowTabPressed(true);
    // Whatever window was shown before is hidden and the hosted panel takes its place.
    if (shownWindow != nullptr) shownWindow->hide();
    if (hostedPanel != nullptr) hostedPanel->show();
    shownWindow = hostedPanel;
}

}  // namespace quorvel
