#pragma once

#include <string>

#include "panels/ctrl_panel.h"
#include "platform/remembered_settings.h"

namespace quorvel {

class CMagExp;

// The operator's panel of a magnetic hot-plate stirrer: speed, heating with its mode, timer,
// recording and step programs.
class CMagCtrlDlg : public CCtrlPanel {
public:
    enum : int {
        kHeatModeSelector = 2258,
        kTempField = 2301,
        kHoursField = 2302,
        kMinutesField = 2303,
    };

    // A view of the controller of exp. remembered: the set values shown at start, written
    // back to progDir's settings file when the panel goes.
    CMagCtrlDlg(CInstrumentController& controller, CMagExp& exp, CRememberedSettings& remembered,
                std::string progDir, CEditModeAbs& owner, QWidget* parent = nullptr);
    ~CMagCtrlDlg() override;
    // Where in the settings file its set values live: another magnetic stirrer's own
    // section instead of the first one's; empty: nowhere (a forgotten stirrer's). Before
    // the panel goes.
    void SetSettingsSection(std::string section) { section_ = std::move(section); }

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
    void ShowSecondSet(int32_t tenths) override;
    CrvPanelView SecondCrvKind() const override { return CrvPanelView::Temperature; }
    int ModelTag() const override { return 1; }
    void OnModelChosen(int index) override;
    std::vector<int> ModelItemTexts() const override;
    void RefreshFamilyTexts() override;
    void AppendEmptyRow() override;
    std::vector<int> CellColumns() const override;
    void ApplyFamilyCapabilities(bool redraw) override;
    void LinkOpened() override;

private:
    void ApplyModel(int index);
    void SetListHeaders();
    void SetFieldNames();
    void LoadPicture();
    void RestoreRemembered();
    void RecordRemembered();

    CMagExp& exp_;
    CRememberedSettings& remembered_;
    const std::string progDir_;
    std::string section_{kSettingsSection};
    CMyCb heatMode_;
    CMyEd temp_;
};

}  // namespace quorvel
