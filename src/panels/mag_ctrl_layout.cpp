// The magnetic panel's controls, their look and their places on the design grid.
#include <QPainter>

#include "engine/mag_exp.h"
#include "grid/step_list_setup.h"
#include "panels/mag_ctrl_dlg.h"
#include "panels/panel_caption.h"
#include "panels/panel_layout.h"
#include "widgets/lang_text.h"
#include "widgets/text_format.h"

namespace quorvel {

namespace {

// Rows of the manual functions: speed, temperature, heating mode, timer.
constexpr int kRowHeight = 44;
constexpr int kSpeedRow = 250;
constexpr int kTempRow = 306;
constexpr int kModeRow = 362;
constexpr int kTimerRow = 418;
// Columns: name, set value, actual value, unit, button.
constexpr int kNameX = 34;
constexpr int kSetX = 200;
constexpr int kActualX = 404;
constexpr int kUnitX = 562;
constexpr int kButtonX = 636;
// Shares of the list's width: step, run time, speed, temperature, rest time, cycles.
constexpr int kColumnWeights[] = {6, 12, 24, 28, 12, 12};

// Text 22 is the axis dialog's range message in the text table, so it is not painted here.
constexpr CPanelCaption kCaptions[] = {
    {12, {236, 30, 124, kRowHeight}, kTextRight},
    {13, {236, 94, 124, kRowHeight}, kTextRight},
    {15, {kNameX, kSpeedRow, 160, kRowHeight}, kTextLeft},
    {16, {kNameX, kTempRow, 160, kRowHeight}, kTextLeft},
    {17, {kNameX, kTimerRow, 160, kRowHeight}, kTextLeft},
    {18, {kSetX, 212, 190, 34}, kTextLeft},
    {19, {kActualX, 212, 150, 34}, kTextLeft},
    {20, {kUnitX, kSpeedRow, 70, kRowHeight}, kTextLeft},
    {107, {kNameX, kModeRow, 160, kRowHeight}, kTextLeft},
    {21, {kUnitX, kTempRow, 70, kRowHeight}, kTextLeft},
    {24, {266, kTimerRow, 26, kRowHeight}, kTextLeft},
    {25, {358, kTimerRow, 44, kRowHeight}, kTextLeft},
    {26, {462, kTimerRow, 26, kRowHeight}, kTextLeft},
    {27, {550, kTimerRow, 60, kRowHeight}, kTextLeft},
    {28, {20, 170, 800, 40}, kTextCenter},
    {29, {34, 484, 400, 40}, kTextLeft},
    {38, {870, 16, 400, kRowHeight}, kTextLeft},
};

QStringList HeatModeItems() {
    return {LangText(104), LangText(105), LangText(106)};
}

}  // namespace

void CMagCtrlDlg::CreateChildren() {
    CreateSharedControls();
    heatMode_.Create(this, kHeatModeSelector);
    speed_.Create(this, kSpeedField);
    temp_.Create(this, kTempField);
    hours_.Create(this, kHoursField);
    minutes_.Create(this, kMinutesField);
}

void CMagCtrlDlg::SetDlgFont() {
    CMyBaseDlg::SetDlgFont();
    for (CMyEd* field : {&speed_, &temp_, &hours_, &minutes_})
        SetControlFont(*field);
    SetControlFont(heatMode_);
    ApplySharedFonts();
}

void CMagCtrlDlg::StyleChildren() {
    StyleSharedControls();
    StyleSelector(heatMode_, 0);
    heatMode_.SetItems(HeatModeItems());
    for (CMyEd* field : {&speed_, &temp_, &hours_, &minutes_})
        StyleField(*field);
    SetUpMagStepList(list_, {exp_.speedMin, exp_.speedMax, exp_.tempMin, exp_.tempMax});
}

void CMagCtrlDlg::RefreshFamilyTexts() {
    const int mode = heatMode_.SelectedIndex();
    heatMode_.SetItems(HeatModeItems());
    heatMode_.SelectItem(mode);
    const int headers[] = {30, 31, 0, 0, 178, 179};
    for (int column = 0; column < 6; ++column) {
        if (headers[column] != 0) list_.SetColumnHeader(LangText(headers[column]), column, false);
    }
    SetListHeaders();
    SetFieldNames();
}

void CMagCtrlDlg::LayoutChildren() {
    CMyBaseDlg::LayoutChildren();
    PlaceSharedControls();
    FitColumnWidths(list_, kColumnWeights, 6);
    PlaceChild(&speed_, kSetX, kSpeedRow, 190, kRowHeight);
    PlaceChild(&temp_, kSetX, kTempRow, 190, kRowHeight);
    PlaceChild(&heatMode_, kSetX, kModeRow, 190, kRowHeight);
    PlaceChild(&hours_, kSetX, kTimerRow, 64, kRowHeight);
    PlaceChild(&minutes_, 292, kTimerRow, 64, kRowHeight);
    PlaceChild(&speedReadout_, kActualX, kSpeedRow, 150, kRowHeight);
    PlaceChild(&secondReadout_, kActualX, kTempRow, 150, kRowHeight);
    PlaceChild(&hoursReadout_, kActualX, kTimerRow, 56, kRowHeight);
    PlaceChild(&minutesReadout_, 488, kTimerRow, 60, kRowHeight);
    PlaceChild(&RunButton(CPanelGroup::kSpeed), kButtonX, kSpeedRow, 174, kRowHeight);
    PlaceChild(&RunButton(CPanelGroup::kTemp), kButtonX, kTempRow, 174, kRowHeight);
    PlaceChild(&RunButton(CPanelGroup::kTimer), kButtonX, kTimerRow, 174, kRowHeight);
    ComputeRegion();
}

void CMagCtrlDlg::SetTexts() {
    SetSharedTexts();
    SetFieldNames();
}

void CMagCtrlDlg::SetFieldNames() {
    temp_.setAccessibleName(LangText(158));
    secondReadout_.setAccessibleDescription(LangText(159));
    heatMode_.setAccessibleName(LangText(107));
    hours_.setAccessibleName(LangText(17) + QLatin1Char(' ') + LangText(24));
    minutes_.setAccessibleName(LangText(17) + QLatin1Char(' ') + LangText(25));
    hoursReadout_.setAccessibleDescription(LangText(19) + QLatin1Char(' ') + LangText(26));
    minutesReadout_.setAccessibleDescription(LangText(19) + QLatin1Char(' ') + LangText(27));
}

void CMagCtrlDlg::ShowChildren() {
    ShowSharedControls();
}

void CMagCtrlDlg::DrawBackground(QPainter& painter) {
    DrawSharedGroupBoxes(painter);
    DrawPanelCaptions(painter, kCaptions);
}

}  // namespace quorvel
