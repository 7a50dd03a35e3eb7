/*
 * Handles the data side of the overhead stirrer panel: model choice, speed levels, capability
 * flags and run requests. Levels are numbers from 1 to 3, and each is shown by the name the
 * applied model gives it. On a model change or a language switch, each row's level text is turned
 * into a number under the old naming and then written again under the new one. The level selector
 * is rebuilt the same way, so its choice survives when the new model still offers that level.
 */
#include "panels/ohs_ctrl_dlg.h"

#include "device/instrument_models.h"
#include "engine/experiment/ohs_exp.h"
#include "engine/experiment/ohs_levels.h"
#include "grid/step_list_setup.h"
#include "panels/model_texts.h"
#include "panels/step_list_rows.h"
#include "widgets/lang_text.h"
#include "widgets/picture.h"

namespace quorvel {

namespace {

constexpr int kSpeedByRangeText = 193;
// Levels are numbered 1 through kMaxLevel.
constexpr int kMaxLevel = 3;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

COverheadCtrlDlg::COverheadCtrlDlg(CInstrumentController& controller, COhSExp& exp,
                                   CEditModeAbs& owner, QWidget* parent)
    : CCtrlPanel(controller, owner, parent), exp_(exp) {}

// ---- Initialisation

void COverheadCtrlDlg::PrepareData() {
    frameFlag = 0;
    frameWidth = 0;
}

void COverheadCtrlDlg::LoadValues() {
    // The model is applied first, because the picture, level names and flags that follow are read
    // from it.
    SetOhsModel(exp_, exp_.modelIndex);
    model_.SetItems(ModelItems());
    model_.SelectItem(exp_.modelIndex);
    LoadPicture();
    RebuildLevelItems();
    ApplyFamilyCapabilities(false);
    SetLevelChoices();
    SetSpeedHeader();
    LoadLinkStrip();
}

std::vector<int> COverheadCtrlDlg::ModelItemTexts() const {
    return OhsModelTexts();
}

void COverheadCtrlDlg::LoadPicture() {
    picture_.SetPicture(PicturePath(Q(ModelPictureName(exp_))), QRect(), 1);
    picture_.setAccessibleName(Q(OhsModelName(exp_.modelIndex)));
}

// ---- Model, levels and capabilities

bool COverheadCtrlDlg::HasLevels() const {
    // Either level flag enables the level selector and the level column.
    return exp_.hasLevel3 != 0 || exp_.hasLevel2 != 0;
}

void COverheadCtrlDlg::OnModelChosen(int index) {
    if (index < 0) return;
    // Each row keeps the level it names, whatever the row's origin: its text under the old
    // model gives the level, the new model names it (or not, when it lacks it).
    const std::vector<int> levels = RowLevels();
    // From here on, level names are read and written under the new model.
    SetOhsModel(exp_, index);
    LoadPicture();
    RebuildLevelItems();
    ApplyFamilyCapabilities(true);
    SetLevelChoices();
    // Rows are renamed after SetLevelChoices, so their texts are taken from the same naming as the
    // column's new choices.
    NameRowLevels(levels);
    SetSpeedHeader();
    NotifyLinkChanged();
}

std::vector<int> COverheadCtrlDlg::RowLevels() const {
    std::vector<int> levels(list_.RowCount());
    for (int r = 0; r < list_.RowCount(); ++r) {
        levels[r] = OhsLevelOfName(exp_, list_.GetCellText(r, kOhsColLevel).toStdString());
    }
    return levels;
}

void COverheadCtrlDlg::NameRowLevels(const std::vector<int>& levels) {
    // Stops at the shorter of the row count and levels, so rows without a saved level keep their
    // text.
    for (int r = 0; r < list_.RowCount() && r < static_cast<int>(levels.size()); ++r) {
        // Written without a redraw; a single update follows the loop.
        list_.SetCellText(Q(OhsLevelName(exp_, levels[r])), r, kOhsColLevel, false);
    }
    list_.update();
}

void COverheadCtrlDlg::RebuildLevelItems() {
    // The chosen text read under the model now applied: after a model change a text the
    // new model does not offer chooses nothing; after a language switch the level stays.
    const int chosen =
        level_.SelectedIndex() < 0 ? -1 : OhsLevelOfName(exp_, level_.FieldText().toStdString());
    QStringList items;
    for (int level = 1; level <= kMaxLevel; ++level) {
        const QString name = Q(OhsLevelName(exp_, level));
        // Levels the model gives no name are left out of the items.
        if (!name.isEmpty()) items << name;
    }
    level_.SetItems(items);
    // Level n selects item n-1; any level outside 1 to the item count, including -1, clears the
    // selection. For example, level 2 with three items selects index 1.
    level_.SelectItem(chosen >= 1 && chosen <= items.size() ? chosen - 1 : -1);
}

void COverheadCtrlDlg::SetLevelChoices() {
    // The list's level column offers exactly the selector's items.
    list_.SetColumnItems(kOhsColLevel, level_.Items());
}

void COverheadCtrlDlg::SetSpeedHeader() {
    const QString header =
        exp_.hasLevel2 ? LangText(kSpeedByRangeText) : MagSpeedHeader(exp_.speedMin, exp_.speedMax);
    list_.SetColumnHeader(header, kOhsColSpeed);
}

void COverheadCtrlDlg::ApplyFamilyCapabilities(bool redraw) {
    ApplyCapabilities(redraw);
    level_.setEnabled(HasLevels());
    speed_.setEnabled(exp_.hasStir != 0);
    hours_.setEnabled(exp_.hasTimer != 0);
    minutes_.setEnabled(exp_.hasTimer != 0);
    list_.SetColumnLocked(kOhsColSpeed, !exp_.hasStir, redraw);
    list_.SetColumnLocked(kOhsColLevel, !HasLevels(), redraw);
}

std::vector<QWidget*> COverheadCtrlDlg::SecondInputs() {
    // This panel has no second set inputs.
    return {};
}

// ---- Functions

void COverheadCtrlDlg::FillRequest(CRunKind kind, CRunRequest* request) const {
    switch (kind) {
        case CRunKind::kSpeed:
            // The level is sent 1-based; no selection sends 0.
            request->level = level_.SelectedIndex() + 1;
            request->speed = speed_.FieldText().toStdString();
            break;
        case CRunKind::kTimer:
            request->hours = hours_.FieldText().toStdString();
            request->minutes = minutes_.FieldText().toStdString();
            break;
        default:
            break;
    }
}

void COverheadCtrlDlg::AppendEmptyRow() {
    // A new row gets only its number; AppendRow fills the remaining cells.
    AppendRow(list_, {QString::number(list_.RowCount() + 1)});
}

}  // namespace quorvel
