#include "panels/set_dlg.h"

#include <QPainter>

#include "language/language_info.h"
#include "panels/panel_layout.h"
#include "widgets/control_messages.h"
#include "widgets/lang_text.h"
#include "widgets/text_format.h"
#include "widgets/ui_scale.h"

namespace quorvel {

namespace {

constexpr int kCaptionText = 138;
constexpr int kItemTexts[2] = {139, 140};

}  // namespace

CSetDlg::CSetDlg(CLanguageInfo& language, std::function<void()> languageChosen, QWidget* parent)
    : CMyBaseDlg(Kind::ChildPage, parent),
      language_(language),
      languageChosen_(std::move(languageChosen)) {}

int CSetDlg::SetEditMode(int code, bool /*redraw*/) {
    if (code == code_) return 1;
    code_ = code;
    return code == 0 ? 2 : 0;
}

void CSetDlg::PrepareData() {
    frameFlag = 0;
    frameWidth = 0;
}

void CSetDlg::CreateChildren() {
    selector_.Create(this, kLanguageSelector);
}

void CSetDlg::SetDlgFont() {
    ApplyFonts();
}

void CSetDlg::ApplyFonts() {
    CMyBaseDlg::SetDlgFont();
    SetControlFont(selector_);
    selector_.Popup().SetRowHeight(ScaleY(40));
}

void CSetDlg::StyleChildren() {
    StyleSelector(selector_, kLanguageTag);
    FillItems();
    selector_.SelectItem(language_.language == 0 ? 0 : 1);
}

void CSetDlg::FillItems() {
    selector_.SetItems({LangText(kItemTexts[0]), LangText(kItemTexts[1])});
    selector_.setAccessibleName(LangText(kCaptionText));
}

void CSetDlg::LayoutChildren() {
    CMyBaseDlg::LayoutChildren();
    // Each product is truncated on its own, as the other windows place their children.
    caption_ = QRect(QPoint(ScaleX(10), ScaleY(10)), QPoint(ScaleX(82) - 1, ScaleY(50) - 1));
    PlaceChild(&selector_, 88, 10, 200, 40);
    ComputeRegion();
}

void CSetDlg::ShowChildren() {
    selector_.show();
}

void CSetDlg::DrawBackground(QPainter& painter) {
    DrawFormattedText(painter, caption_, LangText(kCaptionText),
                      kTextRight | kTextVCenter | kTextSingleLine);
}

intptr_t CSetDlg::OnWindowMessage(unsigned msg, uintptr_t wParam, intptr_t lParam) {
    if (msg != kMsgTextSet) return CMyBaseDlg::OnWindowMessage(msg, wParam, lParam);
    if (static_cast<int>(wParam) != kLanguageTag) return 2;
    const int chosen = selector_.SelectedIndex();
    if (chosen < 0) return 2;
    language_.language = chosen;
    if (languageChosen_) languageChosen_();
    return 0;
}

void CSetDlg::RefreshTexts() {
    ApplyFonts();
    FillItems();
    selector_.SelectItem(language_.language == 0 ? 0 : 1);
    selector_.update();
    InvalidateBackground();
}

void CSetDlg::RefreshFonts() {
    ApplyFonts();
    LayoutChildren();
}

}  // namespace quorvel
