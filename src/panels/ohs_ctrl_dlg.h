#pragma once

#include <vector>

#include "panels/ctrl_panel.h"

namespace quorvel {

class COhSExp;

// The operator's panel of an overhead stirrer: speed with its level, the auxiliary
// reading, timer, recording and step programs.
class COverheadCtrlDlg : public CCtrlPanel {
public:
    enum : int {
        kHoursField = 2301,
        kMinutesField = 2302,
        kLevelSelector = 2267,
    };

    // A view of the controller of exp.
    COverheadCtrlDlg(CInstrumentController& controller, COhSExp& exp, CEditModeAbs& owner,
                     QWidget* parent = nullptr);

protected:
    void PrepareData() override;
    void CreateChildren() override;
    void SetDlgFont() override;
    void StyleChildren() override;
    void LayoutChildren() override;
    void LoadValues() override;
    void SetTexts() override;
    void ShowChildren() override;
    void DrawBackground(QPainter& painter) override;

    void FillRequest(CRunKind kind, CRunRequest* request) const override;
    std::vector<QWidget*> SecondInputs() override;
    CrvPanelView SecondCrvKind() const override { return CrvPanelView::Auxiliary; }
    // The auxiliary chart has one line, the reading, and the shown check toggles it.
    int SecondLineOfCheck(int /*line*/) const override { return 0; }
    int ModelTag() const override { return 2; }
    void OnModelChosen(int index) override;
    std::vector<int> ModelItemTexts() const override;
    void RefreshFamilyTexts() override;
    void AppendEmptyRow() override;
    void ApplyFamilyCapabilities(bool redraw) override;

private:
    bool HasLevels() const;
    // The level selector's items for the model, the text chosen before chosen again when
    // the model still offers it.
    void RebuildLevelItems();
    void SetLevelChoices();
    // The level each row's level text names under the model applied, -1 for none.
    std::vector<int> RowLevels() const;
    // Writes each row's level as the applied model and language name it.
    void NameRowLevels(const std::vector<int>& levels);
    void SetSpeedHeader();
    void SetFieldNames();
    void LoadPicture();

    COhSExp& exp_;
    CMyCb level_;
};

}  // namespace quorvel
