#include "panels/set_dlg.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "language/language_info.h"
#include "panels/panel_layout.h"
#include "widgets/control_messages.h"
#include "widgets/lang_text.h"
#include "widgets/my_tip_dlg.h"
#include "widgets/text_format.h"
#include "widgets/ui_scale.h"

namespace quorvel {

namespace {

constexpr int kCaptionText = 138;
constexpr int kItemTexts[2] = {139, 140};
constexpr int kMargin = 24;  // design pixels left of the caption
constexpr int kGap = 12;     // between the caption and the selector
// The alarm boxes: their window ids, and where they sit side by side.
constexpr int kFirstAlarmId = 2610;
constexpr int kAlarmIdStep = 40;
constexpr int kAlarmTop = 80;
constexpr int kAlarmColumn = 948;
constexpr int kSavedText = 625;
constexpr int kNotWrittenText = 629;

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

void CSetDlg::AddAlarmSettings(CInstrumentController& controller, const std::string& settingsPath,
                               const std::string& section, int titleText) {
    alarms_.push_back(
        std::make_unique<CAlarmSettingsBox>(controller, settingsPath, section, titleText));
}

void CSetDlg::CreateChildren() {
    selector_.Create(this, kLanguageSelector);
    for (size_t i = 0; i < alarms_.size(); ++i)
        alarms_[i]->Create(this, kFirstAlarmId + kAlarmIdStep * static_cast<int>(i));
}

void CSetDlg::OnCommand(int id) {
    for (const auto& box : alarms_) {
        if (id != box->SaveId()) continue;
        QString complaint;
        const int rc = box->Save(&complaint);
        if (rc == 1) {
            CMyTipDlg::ShowError(complaint);
        } else {
            CMyTipDlg::ShowNotice(LangText(rc == 0 ? kSavedText : kNotWrittenText));
        }
    }
}

void CSetDlg::SetDlgFont() {
    ApplyFonts();
}

void CSetDlg::ApplyFonts() {
    CMyBaseDlg::SetDlgFont();
    SetControlFont(selector_);
    selector_.Popup().SetRowHeight(ScaleY(40));
    for (const auto& box : alarms_)
        box->ApplyFonts();
}

void CSetDlg::StyleChildren() {
    StyleSelector(selector_, kLanguageTag);
    FillItems();
    selector_.SelectItem(language_.language == 0 ? 0 : 1);
    for (const auto& box : alarms_) {
        box->Style();
        box->Refresh();
    }
}

void CSetDlg::FillItems() {
    selector_.SetItems({LangText(kItemTexts[0]), LangText(kItemTexts[1])});
    selector_.setAccessibleName(LangText(kCaptionText));
}

// The caption is as wide as its text in the language shown and the selector follows it,
// so that no language and no scale cuts either.
void CSetDlg::LayoutChildren() {
    CMyBaseDlg::LayoutChildren();
    const QFontMetrics metrics(Font());
    const int captionWidth = metrics.horizontalAdvance(LangText(kCaptionText)) + 2;
    caption_ = QRect(ScaleX(kMargin), ScaleY(10), captionWidth, ScaleY(40));
    int itemsWidth = 0;
    for (const QString& item : selector_.Items())
        itemsWidth = std::max(itemsWidth, QFontMetrics(selector_.Font()).horizontalAdvance(item));
    const CEdLook& look = selector_.Look();
    const int selectorHeight = ScaleY(40);
    // Room for the longest item beside the arrow, which is three quarters of the height.
    const int selectorWidth = std::max(
        ScaleX(200), look.insetLeft + itemsWidth + look.insetRight + selectorHeight * 3 / 4 + 4);
    const QRect place(caption_.right() + 1 + ScaleX(kGap), ScaleY(10), selectorWidth,
                      selectorHeight);
    selector_.setGeometry(place);
    AddExcluded(place);
    for (size_t i = 0; i < alarms_.size(); ++i) {
        alarms_[i]->Place(kMargin + kAlarmColumn * static_cast<int>(i), kAlarmTop);
        for (QWidget* child : alarms_[i]->Widgets())
            AddExcluded(child->geometry());
    }
    ComputeRegion();
}

void CSetDlg::ShowChildren() {
    selector_.show();
    for (const auto& box : alarms_) {
        for (QWidget* child : box->Widgets())
            child->show();
    }
}

void CSetDlg::DrawBackground(QPainter& painter) {
    DrawFormattedText(painter, caption_, LangText(kCaptionText),
                      kTextLeft | kTextVCenter | kTextSingleLine);
    for (const auto& box : alarms_)
        box->Draw(painter);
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
    for (const auto& box : alarms_)
        box->Refresh();
    if (IsInitialized()) LayoutChildren();  // the caption's width follows the language
    selector_.update();
    InvalidateBackground();
}

void CSetDlg::RefreshFonts() {
    ApplyFonts();
    LayoutChildren();
}

}  // namespace quorvel
