// The overhead panel's controls, their look and their places on the design grid.
#include <QPainter>

#include "engine/experiment/ohs_exp.h"
#include "grid/step_list_setup.h"
#include "panels/ohs_ctrl_dlg.h"
#include "panels/panel_caption.h"
#include "panels/panel_layout.h"
#include "widgets/lang_text.h"
#include "widgets/text_format.h"

namespace quorvel {

namespace {

// Rows of the manual functions: speed with its level right below, auxiliary reading, timer.
constexpr int kLevelRow = 306;
constexpr int kAuxRow = 362;
// Shares of the list's width: step, run time, speed, level.
constexpr int kColumnWeights[] = {10, 22, 38, 30};

constexpr CPanelCaption kCaptions[] = {
    {162, {kNameX, kLevelRow, 160, kRowHeight}, kTextLeft},
    {167, {kNameX, kAuxRow, 160, kRowHeight}, kTextLeft},
};

}  // namespace

void COverheadCtrlDlg::CreateChildren() {
    CreateSharedControls();
    level_.Create(this, kLevelSelector);
    speed_.Create(this, kSpeedField);
    hours_.Create(this, kHoursField);
    minutes_.Create(this, kMinutesField);
    SetReadingOrder({&speed_, &level_, &RunButton(CRunKind::kSpeed), &RunButton(CRunKind::kTemp),
                     &hours_, &minutes_, &RunButton(CRunKind::kTimer)});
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
    PlaceFunctionRows(kAuxRow);
    PlaceChild(&level_, kSetX, kLevelRow, 190, kRowHeight);
    ComputeRegion();
}

void COverheadCtrlDlg::SetTexts() {
    SetSharedTexts();
    SetFieldNames();
}

void COverheadCtrlDlg::SetFieldNames() {
    level_.setAccessibleName(LangText(162));
    secondReadout_.setAccessibleDescription(LangText(167));
}

void COverheadCtrlDlg::ShowChildren() {
    ShowSharedControls();
    // The auxiliary chart has no set line, so its check stays hidden.
    lineChecks_[2].hide();
}

void COverheadCtrlDlg::DrawBackground(QPainter& painter) {
    DrawSharedBackground(painter);
    DrawPanelCaptions(painter, kCaptions);
}

}  // namespace quorvel
