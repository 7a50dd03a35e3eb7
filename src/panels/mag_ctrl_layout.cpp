// The magnetic panel's controls, their look and their places on the design grid.
#include <QPainter>

#include "engine/experiment/mag_exp.h"
#include "grid/step_list_setup.h"
#include "panels/mag_ctrl_dlg.h"
#include "panels/panel_caption.h"
#include "panels/panel_layout.h"
#include "widgets/lang_text.h"
#include "widgets/text_format.h"

namespace quorvel {

namespace {

// Rows of the manual functions: speed, temperature, heating mode, timer.
constexpr int kTempRow = 306;
constexpr int kModeRow = 362;
// Shares of the list's width: step, run time, speed, temperature, wait, ramp, rest time,
// cycles.
constexpr int kColumnWeights[] = {6, 12, 20, 20, 8, 8, 12, 11};

// Text 22 is the axis dialog's range message in the text table, so it is not painted here.
constexpr CPanelCaption kCaptions[] = {
    {16, {kNameX, kTempRow, 160, kRowHeight}, kTextLeft},
    {107, {kNameX, kModeRow, 160, kRowHeight}, kTextLeft},
    {21, {kUnitX, kTempRow, 70, kRowHeight}, kTextLeft},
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
    SetReadingOrder({&speed_, &RunButton(CRunKind::kSpeed), &temp_, &heatMode_,
                     &RunButton(CRunKind::kTemp), &hours_, &minutes_,
                     &RunButton(CRunKind::kTimer)});
}

void CMagCtrlDlg::SetDlgFont() {
    CMyBaseDlg::SetDlgFont();
    for (CMyEd* field : {&speed_, &temp_, &hours_, &minutes_})
        SetControlFont(*field);
    SetControlFont(heatMode_);
    ApplySharedFonts();
    StyleMagHeaders(list_);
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
    for (int column = 0; column < kMagColumnCount; ++column)
        list_.SetColumnHeader(MagColumnHeader(column), column, false);
    SetListHeaders();
    SetFieldNames();
}

void CMagCtrlDlg::LayoutChildren() {
    CMyBaseDlg::LayoutChildren();
    PlaceSharedControls();
    FitColumnWidths(list_, kColumnWeights, kMagColumnCount);
    PlaceFunctionRows(kTempRow);
    PlaceChild(&temp_, kSetX, kTempRow, 190, kRowHeight);
    PlaceChild(&heatMode_, kSetX, kModeRow, 190, kRowHeight);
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
}

void CMagCtrlDlg::ShowChildren() {
    ShowSharedControls();
}

void CMagCtrlDlg::DrawBackground(QPainter& painter) {
    DrawSharedBackground(painter);
    DrawPanelCaptions(painter, kCaptions);
}

}  // namespace quorvel
