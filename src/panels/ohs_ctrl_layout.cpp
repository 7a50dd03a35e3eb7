// The overhead panel's controls, their look and their places on the design grid.
#include <QPainter>

#include "engine/ohs_exp.h"
#include "grid/step_list_setup.h"
#include "panels/ohs_ctrl_dlg.h"
#include "panels/panel_caption.h"
#include "panels/panel_layout.h"
#include "widgets/lang_text.h"
#include "widgets/text_format.h"

namespace quorvel {

namespace {

// Rows of the manual functions: speed with its level right below, auxiliary reading, timer.
constexpr int kRowHeight = 44;
constexpr int kSpeedRow = 250;
constexpr int kLevelRow = 306;
constexpr int kAuxRow = 362;
constexpr int kTimerRow = 418;
// Columns: name, set value, actual value, unit, button.
constexpr int kNameX = 34;
constexpr int kSetX = 200;
constexpr int kActualX = 404;
constexpr int kUnitX = 562;
constexpr int kButtonX = 636;
// Shares of the list's width: step, run time, speed, level.
constexpr int kColumnWeights[] = {10, 22, 38, 30};

constexpr CPanelCaption kCaptions[] = {
    {12, {236, 30, 124, kRowHeight}, kTextRight},
    {13, {236, 94, 124, kRowHeight}, kTextRight},
    {15, {kNameX, kSpeedRow, 160, kRowHeight}, kTextLeft},
    {162, {kNameX, kLevelRow, 160, kRowHeight}, kTextLeft},
    {167, {kNameX, kAuxRow, 160, kRowHeight}, kTextLeft},
    {17, {kNameX, kTimerRow, 160, kRowHeight}, kTextLeft},
    {18, {kSetX, 212, 190, 34}, kTextLeft},
    {19, {kActualX, 212, 150, 34}, kTextLeft},
    {20, {kUnitX, kSpeedRow, 70, kRowHeight}, kTextLeft},
    {24, {266, kTimerRow, 26, kRowHeight}, kTextLeft},
    {25, {358, kTimerRow, 44, kRowHeight}, kTextLeft},
    {26, {462, kTimerRow, 26, kRowHeight}, kTextLeft},
    {27, {550, kTimerRow, 60, kRowHeight}, kTextLeft},
    {28, {20, 170, 800, 40}, kTextCenter},
    {29, {34, 484, 400, 40}, kTextLeft},
    {38, {870, 16, 400, kRowHeight}, kTextLeft},
};

}  // namespace

void COverheadCtrlDlg::CreateChildren() {
    CreateSharedControls();
    level_.Create(this, kLevelSelector);
    speed_.Create(this, kSpeedField);
    hours_.Create(this, kHoursField);
    minutes_.Create(this, kMinutesField);
}

void COverheadCtrlDlg::SetDlgFont() {
    CMyBaseDlg::SetDlgFont();
    for (CMyEd* field : {&speed_, &hours_, &minutes_})
        SetControlFont(*field);
    SetControlFont(level_);
    ApplySharedFonts();
}

void COverheadCtrlDlg::StyleChildren() {
    StyleSharedControls();
    StyleSelector(level_, 0);
    for (CMyEd* field : {&speed_, &hours_, &minutes_})
        StyleField(*field);
    SetUpOhsStepList(list_);
}

void COverheadCtrlDlg::RefreshFamilyTexts() {
    const std::vector<int> levels = RowLevels();
    RebuildLevelItems();
    SetLevelChoices();
    NameRowLevels(levels);
    const int headers[] = {30, 31, 0, 162};
    for (int column = 0; column < 4; ++column) {
        if (headers[column] != 0) list_.SetColumnHeader(LangText(headers[column]), column, false);
    }
    SetSpeedHeader();
    SetFieldNames();
}

void COverheadCtrlDlg::LayoutChildren() {
    CMyBaseDlg::LayoutChildren();
    PlaceSharedControls();
    // The auxiliary chart's one shown check takes the first place under the chart.
    lineChecks_[3].setGeometry(lineChecks_[2].geometry());
    FitColumnWidths(list_, kColumnWeights, 4);
    PlaceChild(&speed_, kSetX, kSpeedRow, 190, kRowHeight);
    PlaceChild(&level_, kSetX, kLevelRow, 190, kRowHeight);
    PlaceChild(&hours_, kSetX, kTimerRow, 64, kRowHeight);
    PlaceChild(&minutes_, 292, kTimerRow, 64, kRowHeight);
    PlaceChild(&speedReadout_, kActualX, kSpeedRow, 150, kRowHeight);
    PlaceChild(&secondReadout_, kActualX, kAuxRow, 150, kRowHeight);
    PlaceChild(&hoursReadout_, kActualX, kTimerRow, 56, kRowHeight);
    PlaceChild(&minutesReadout_, 488, kTimerRow, 60, kRowHeight);
    PlaceChild(&RunButton(CPanelGroup::kSpeed), kButtonX, kSpeedRow, 174, kRowHeight);
    PlaceChild(&RunButton(CPanelGroup::kTemp), kButtonX, kAuxRow, 174, kRowHeight);
    PlaceChild(&RunButton(CPanelGroup::kTimer), kButtonX, kTimerRow, 174, kRowHeight);
    ComputeRegion();
}

void COverheadCtrlDlg::SetTexts() {
    SetSharedTexts();
    SetFieldNames();
}

void COverheadCtrlDlg::SetFieldNames() {
    level_.setAccessibleName(LangText(162));
    secondReadout_.setAccessibleDescription(LangText(167));
    hours_.setAccessibleName(LangText(17) + QLatin1Char(' ') + LangText(24));
    minutes_.setAccessibleName(LangText(17) + QLatin1Char(' ') + LangText(25));
    hoursReadout_.setAccessibleDescription(LangText(19) + QLatin1Char(' ') + LangText(26));
    minutesReadout_.setAccessibleDescription(LangText(19) + QLatin1Char(' ') + LangText(27));
}

void COverheadCtrlDlg::ShowChildren() {
    ShowSharedControls();
    // The auxiliary chart has no set line, so its check stays hidden.
    lineChecks_[2].hide();
}

void COverheadCtrlDlg::DrawBackground(QPainter& painter) {
    DrawSharedGroupBoxes(painter);
    DrawPanelCaptions(painter, kCaptions);
}

}  // namespace quorvel
