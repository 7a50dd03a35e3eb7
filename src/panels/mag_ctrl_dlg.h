#pragma once

#include <string>

#include "panels/ctrl_panel.h"
#include "platform/remembered_settings.h"

namespace quorvel {

class CMagExp;

// The operator's panel of the magnetic hot-plate stirrer: speed, heating with its mode,
// timer, recording and step programs of the one magnetic experiment.
class CMagCtrlDlg : public CCtrlPanel {
public:
    enum : int {
        kHeatModeSelector = 2258,
        kTempField = 2301,
        kHoursField = 2302,
        kMinutesField = 2303,
    };

    // remembered: the set values shown at start, written back to progDir's settings file
    // when the panel goes.
    CMagCtrlDlg(CMagExp& exp, CRememberedSettings& remembered, std::string progDir,
                CEditModeAbs& owner, QWidget* parent = nullptr);
    ~CMagCtrlDlg() override;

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

    CGroupTexts TextsOf(CPanelGroup group) const override;
    bool StoreRequest(CPanelGroup group, QString* complaint) override;
    int StartRun(CPanelGroup group) override;
    int StopRun(CPanelGroup group) override;
    int JoinEnded(CPanelGroup group) override;
    std::vector<QWidget*> SecondInputs() override;
    bool Capable(CPanelGroup group) const override;
    bool Connected() const override;
    void ShowSecondData(uintptr_t wParam, intptr_t lParam) override;
    void TakeSample(uintptr_t wParam, intptr_t lParam) override;
    int CrvTimeSpan() const override;
    CrvPanelView SecondCrvKind() const override { return CrvPanelView::Temperature; }
    int RunDataCount() const override;
    CRunJournal& RunJournal() override;
    int ExportRunData(const QString& path) override;
    int ModelTag() const override { return 1; }
    void OnModelChosen(int index) override;
    std::vector<int> ModelItemTexts() const override;
    void RefreshFamilyTexts() override;

    bool CheckRows(QString* complaint) const override;
    void CopyRowsToRunProgram() override;
    int SaveRows(const QString& path) const override;
    int OpenProgram(const QString& path) override;
    void FillRowsFromProgram() override;
    void AppendEmptyRow() override;
    QString ProgramExtension() const override { return QStringLiteral("proc"); }
    CProgramPlan PlanOfRows() const override;

private:
    void ApplyMagCapabilities(bool redraw);
    void SetListHeaders();
    void SetFieldNames();
    void LoadPicture();
    void RestoreRemembered();
    void RecordRemembered();

    CMagExp& exp_;
    CRememberedSettings& remembered_;
    const std::string progDir_;
    CMyCb heatMode_;
    CMyEd temp_;
};

}  // namespace quorvel
