/*
 * Configures a new view for one kind of panel curve: its scale limits and divisions, margins and
 * colours, fonts, accessible name and line colours. Scale fields are written directly through
 * EditScale, in between the view's own setters.
 */
#include "charts/crv_panel_setup.h"

#include "charts/gene_crv.h"
#include "widgets/lang_text.h"
#include "widgets/ui_scale.h"

namespace quorvel {

namespace {

// Line colours are ARGB with full alpha.
constexpr uint32_t kBlue = 0xFF148CD2;
constexpr uint32_t kOrange = 0xFFFFC15F;
constexpr QRgb kGridColor = qRgb(0xCF, 0xF0, 0xFC);
// What each view shows, for assistive technology: speed, temperature, auxiliary reading.
constexpr int kNameTexts[] = {174, 175, 167};

}  // namespace

void SetUpPanelCrv(CGeneCrv& view, CrvPanelView kind, int timeSpan) {
    const bool speed = kind == CrvPanelView::Speed;
    view.SetLineCount(kind == CrvPanelView::Auxiliary ? 1 : 2, false);
    CCrvScale& scale = view.EditScale();
    // Speed values round to steps of 100, the others to 10.
    scale.YRoundStep = speed ? 100 : 10;
    scale.YMaxFloor = 1.0;
    scale.UseYMaxFloor = true;
    scale.WheelFloor = 0;
    scale.UseWheelFloor = true;
    view.SetYMax(speed ? 1500 : 350, false);
    view.SetYDivisions(speed ? 5 : 7);
    view.SetXMin(0);
    view.SetXMax(timeSpan, false);
    view.SetXDivisions(5);
    scale.XLabelEvery = 1;
    if (!speed) scale.YFracDecimals = scale.YDecimals = 1;
    scale.XLabelMode = 2;

    // The look is copied, edited and handed back whole.
    CCrvLook look = view.Look();
    look.LeftMargin = ScaleX(88);
    look.RightMargin = ScaleX(42);
    look.TopMargin = ScaleY(16);
    look.BottomMargin = ScaleY(32);
    look.BackColor = qRgb(0xFF, 0xFF, 0xFF);
    look.HGridColor = look.VGridColor = kGridColor;
    view.SetLook(look);
    view.SetLabelFont(g_FontFace, ScaleXY(20), 400, CFontSet::kUnitPixels);
    view.SetTitleFont(g_FontFace, ScaleXY(20), 400, CFontSet::kUnitPixels);

    // The enum's order indexes kNameTexts, so the two must stay in the same order.
    view.setAccessibleName(LangText(kNameTexts[static_cast<int>(kind)]));
    if (kind == CrvPanelView::Auxiliary) {
        view.SetLineStyle(0, kOrange, 2);
    } else {
        view.SetLineStyle(0, kBlue, 2);
        view.SetLineStyle(1, kOrange, 2);
    }
}

}  // namespace quorvel
