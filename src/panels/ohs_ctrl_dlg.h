#pragma once

#include <functional>
#include <string>
#include <vector>

#include "panels/ctrl_panel.h"
#include "panels/port_selector.h"

namespace quorvel {

class COhSExp;

// What the overhead panel's connection strip needs from the station: the ports it may
// offer (the magnetic stirrer's left out) and the settings folder where it remembers its
// port and model (empty: nothing is remembered).
struct COhsLinkSetup {
    std::function<std::vector<std::string>()> listPorts;
    std::string configDir;
};

// The operator's panel of an overhead stirrer: speed with its level, the auxiliary
// reading, timer, recording and step programs, and the strip
// that connects it: port, model and connect button. Of all it shows, only the port and the
// model are remembered from one run of the station to the next.
class COverheadCtrlDlg : public CCtrlPanel {
public:
    enum : int {
        kHoursField = 2301,
        kMinutesField = 2302,
        kLevelSelector = 2267,
        kPortSelector = 2271,
        kLinkButton = 2272,
    };

    // A view of the controller of exp.
    COverheadCtrlDlg(CInstrumentController& controller, COhSExp& exp, CEditModeAbs& owner,
                     QWidget* parent = nullptr);

    // Before the panel is initialised.
    void SetLinkSetup(COhsLinkSetup setup);
    // The connect button's action: connects to the chosen port, or disconnects (refused
    // with a box while a function runs). The ohs_link.h code of what happened.
    int ToggleLink();
    // The port list read again, as opening it does.
    void RefreshPorts();

    int SetEditMode(int code, bool redraw) override;
    void OnCommand(int id) override;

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

private:
    bool HasLevels() const;
    int Connect();
    int Disconnect();
    // After the link changed: port, run buttons, connect button.
    void ShowLink();
    // The connect button and port selector follow the link and this instrument's runs.
    void ApplyLinkControls();
    void RememberChoice() const;
    void ApplyOhsCapabilities(bool redraw);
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
    CPortSelector portSelector_;
    CMyRunStopBt link_;
    std::string configDir_;
};

}  // namespace quorvel
