/*
 * Handles the data side of the magnetic stirrer panel: it applies the chosen model to the
 * experiment and uses the model's capability flags to enable fields and lock list columns. It also
 * carries the operator's last set values between the remembered settings and the fields, and
 * copies the fields into run requests. LoadValues fills the model selector, picture, capabilities,
 * headers, remembered values and link strip in that order. Choosing a model, or identifying one
 * when the link opens, goes through ApplyModel, which reapplies the picture, capabilities and
 * headers. The destructor writes the fields back only when the panel was initialised and has a
 * section.
 */
#include "panels/mag_ctrl_dlg.h"

#include "device/instrument_models.h"
#include "engine/experiment/mag_exp.h"
#include "grid/step_list_setup.h"
#include "panels/model_texts.h"
#include "panels/step_list_rows.h"
#include "platform/number_text.h"
#include "widgets/lang_text.h"
#include "widgets/picture.h"

namespace quorvel {

namespace {

std::string Std(const QString& text) {
    return text.toStdString();
}

}  // namespace

CMagCtrlDlg::CMagCtrlDlg(CInstrumentController& controller, CMagExp& exp,
                         CRememberedSettings& remembered, std::string progDir, CEditModeAbs& owner,
                         QWidget* parent)
    : CCtrlPanel(controller, owner, parent),
      exp_(exp),
      remembered_(remembered),
      progDir_(std::move(progDir)) {}

CMagCtrlDlg::~CMagCtrlDlg() {
    // A panel that never showed its fields has nothing of the operator's to remember.
    if (!IsInitialized() || section_.empty()) return;
    // The fields are read into remembered_ first, so the file receives the values on screen at
    // teardown.
    RecordRemembered();
    WriteSettings(progDir_, remembered_, section_);
}

// ---- Initialisation

void CMagCtrlDlg::PrepareData() {
    frameFlag = 0;
    frameWidth = 0;
    // Applies the stored model so the experiment's flags and ranges match modelIndex.
    SetMagModel(exp_, exp_.modelIndex);
}

void CMagCtrlDlg::LoadValues() {
    model_.SetItems(ModelItems());
    model_.SelectItem(exp_.modelIndex);
    LoadPicture();
    ApplyFamilyCapabilities(false);
    SetListHeaders();
    // Runs after ApplyFamilyCapabilities, which clears the heat mode on models without one.
    // RestoreRemembered checks the flags itself and skips fields for functions the model lacks.
    RestoreRemembered();
    LoadLinkStrip();
}

void CMagCtrlDlg::RestoreRemembered() {
    const CRememberedSettings& r = remembered_;
    if (exp_.hasStir)
        speed_.SetText(r.IniSetSpeed < 0 ? QString() : QString::number(r.IniSetSpeed));
    if (exp_.hasHeatMode) {
        // Stored modes are 1-based. Anything above 3 becomes 0, which selects index -1, meaning no
        // item; a stored 2 selects the second item.
        const int mode = r.IniTemCtrlMode > 3 ? 0 : r.IniTemCtrlMode;
        heatMode_.SelectItem(mode - 1);
    }
    if (exp_.hasHeat) {
        // The temperature is shown with one decimal, so 55 appears as 55.0.
        temp_.SetText(r.IniSetTem < 0 ? QString() : QString::number(r.IniSetTem, 'f', 1));
    }
    if (exp_.hasTimer) {
        hours_.SetText(r.IniSetTimeHour < 0 ? QString() : QString::number(r.IniSetTimeHour));
        minutes_.SetText(r.IniSetTimeMin < 0 ? QString() : QString::number(r.IniSetTimeMin));
    }
}

void CMagCtrlDlg::RecordRemembered() {
    // An empty field is stored as -1, the marker RestoreRemembered reads as none; otherwise the
    // leading integer of the text is stored.
    const auto wholeOrNone = [](const CMyEd& field) {
        const std::string text = Std(field.FieldText());
        return text.empty() ? -1 : LeadingInteger(text);
    };
    remembered_.IniSetSpeed = wholeOrNone(speed_);
    // No selection (-1) is stored as 0, which RestoreRemembered turns back into no selection.
    remembered_.IniTemCtrlMode = heatMode_.SelectedIndex() + 1;
    remembered_.IniSetTem = ParseSetTem(Std(temp_.FieldText()));
    remembered_.IniSetTimeHour = wholeOrNone(hours_);
    remembered_.IniSetTimeMin = wholeOrNone(minutes_);
}

std::vector<int> CMagCtrlDlg::ModelItemTexts() const {
    return MagModelTexts();
}

void CMagCtrlDlg::LoadPicture() {
    picture_.SetPicture(PicturePath(QString::fromStdString(ModelPictureName(exp_))), QRect(), 1);
    picture_.setAccessibleName(QString::fromStdString(MagModelName(exp_.modelIndex)));
}

// ---- Model and capabilities

void CMagCtrlDlg::OnModelChosen(int index) {
    // Negative indexes change nothing.
    if (index < 0) return;
    ApplyModel(index);
    NotifyLinkChanged();
}

void CMagCtrlDlg::ApplyModel(int index) {
    SetMagModel(exp_, index);
    LoadPicture();
    ApplyFamilyCapabilities(true);
    SetListHeaders();
}

// A stirrer that names its model is shown as that model; one that does not keeps the model
// the operator chose.
void CMagCtrlDlg::LinkOpened() {
    // IdentifyModel may rewrite modelIndex. Only a return of 0 together with a non-negative index
    // counts as identified; otherwise the operator's choice saved here is put back.
    const int chosen = exp_.modelIndex;
    if (exp_.IdentifyModel() == 0 && exp_.modelIndex >= 0) {
        model_.SelectItem(exp_.modelIndex);
        ApplyModel(exp_.modelIndex);
        return;
    }
    exp_.modelIndex = chosen;
}

void CMagCtrlDlg::ApplyFamilyCapabilities(bool redraw) {
    ApplyCapabilities(redraw);
    speed_.setEnabled(exp_.hasStir != 0);
    // A model without heat modes clears the selection, so FillRequest and RecordRemembered then
    // see -1 and use mode 0.
    if (!exp_.hasHeatMode) heatMode_.SelectItem(-1);
    heatMode_.setEnabled(exp_.hasHeatMode != 0);
    temp_.setEnabled(exp_.hasHeat != 0);
    hours_.setEnabled(exp_.hasTimer != 0);
    minutes_.setEnabled(exp_.hasTimer != 0);
    // Columns for missing functions are locked: speed when the model cannot stir; temperature,
    // wait and ramp when it cannot heat.
    list_.SetColumnLocked(kMagColSpeed, !exp_.hasStir, redraw);
    for (const int column : {kMagColTemp, kMagColWait, kMagColRamp})
        list_.SetColumnLocked(column, !exp_.hasHeat, redraw);
}

void CMagCtrlDlg::SetListHeaders() {
    // Both headers embed the model's ranges, so they are rebuilt on every model change.
    list_.SetColumnHeader(MagSpeedHeader(exp_.speedMin, exp_.speedMax), kMagColSpeed);
    list_.SetColumnHeader(MagTempHeader(exp_.tempMin, exp_.tempMax), kMagColTemp);
}

std::vector<QWidget*> CMagCtrlDlg::SecondInputs() {
    // The heat mode selector counts as a second input only on models that have heat modes.
    if (exp_.hasHeatMode) return {&temp_, &heatMode_};
    return {&temp_};
}

// ---- Functions

void CMagCtrlDlg::FillRequest(CRunKind kind, CRunRequest* request) const {
    switch (kind) {
        case CRunKind::kSpeed:
            // Field texts go into the request unparsed.
            request->speed = Std(speed_.FieldText());
            break;
        case CRunKind::kTemp:
            // The selector index is 0-based and the request's mode 1-based; no selection sends 0.
            request->heatMode = heatMode_.SelectedIndex() + 1;
            request->temp = Std(temp_.FieldText());
            break;
        case CRunKind::kTimer:
            request->hours = Std(hours_.FieldText());
            request->minutes = Std(minutes_.FieldText());
            break;
        default:
            break;
    }
}

void CMagCtrlDlg::ShowSecondSet(int32_t tenths) {
    temp_.SetText(Tenths(tenths));
}

// Waiting and the ramp stand beside the temperature in the list, last in the program rows.
std::vector<int> CMagCtrlDlg::CellColumns() const {
    return {kMagColRunTime, kMagColSpeed, kMagColTemp, kMagColRestTime,
            kMagColCycles,  kMagColWait,  kMagColRamp};
}

void CMagCtrlDlg::AppendEmptyRow() {
    // Rows are numbered from 1, so a list of three rows gets row 4.
    const QString number = QString::number(list_.RowCount() + 1);
    // Eight cells, starting with the row number; the two time cells start at 00:00:00 and the last
    // cell at 1.
    AppendRow(list_,
              {number, QStringLiteral("00:00:00"), QString(), QString(), QStringLiteral("FALSE"),
               QString(), QStringLiteral("00:00:00"), QStringLiteral("1")});
}

}  // namespace quorvel
