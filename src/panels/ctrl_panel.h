#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "charts/crv_panel_setup.h"
#include "charts/gene_crv.h"
#include "engine/program_plan.h"
#include "grid/my_edit_lst.h"
#include "panels/edit_mode_abs.h"
#include "panels/link_readouts.h"
#include "panels/program_progress.h"
#include "panels/state_codes.h"
#include "widgets/my_base_dlg.h"
#include "widgets/my_bt.h"
#include "widgets/my_check_bt.h"
#include "widgets/my_drop_ed.h"
#include "widgets/my_ed.h"
#include "widgets/my_run_stop_bt.h"
#include "widgets/my_st.h"

namespace quorvel {

class CRunJournal;

// Language ids of what a function's button and boxes say.
struct CGroupTexts {
    int startCaption = 0;
    int stopCaption = 0;
    int startFailure = 0;
    int stopFailure = 0;
    int endedNormally = 0;
    int endedOnFailure = 0;
};

// What both stirrer panels share: the five functions with their start/stop buttons and
// state codes, the worker messages, the program list with its buttons and run, the two
// charts and their line toggles, the model selector, the picture, port and read-outs.
// A panel of one instrument family fills in what differs through the hooks below.
class CCtrlPanel : public CMyBaseDlg, public CEditModeAbs {
public:
    // Window ids of the shared controls.
    enum : int {
        kSpeedRun = 2240,
        kSecondRun = 2241,
        kTimerRun = 2242,
        kRecordRun = 2243,
        kHiddenLabel = 2245,
        kPortLabel = 2246,
        kPictureLabel = 2247,
        kSpeedReadout = 2248,
        kSecondReadout = 2249,
        kHoursReadout = 2250,
        kMinutesReadout = 2251,
        kProgramRun = 2252,
        kExport = 2253,
        kAddRow = 2254,
        kDeleteRows = 2255,
        kSaveProgram = 2256,
        kOpenProgram = 2257,
        kModelSelector = 2259,
        kSpeedLine0 = 2261,
        kSpeedLine1 = 2262,
        kSecondLine0 = 2263,
        kSecondLine1 = 2264,
        kSpeedField = 2300,
        kProgressLine = 2290,
    };

    int SetEditMode(int code, bool redraw) override;
    int CurrentCode() const { return code_; }
    bool GroupBusy(CPanelGroup group) const { return busy_[Index(group)]; }

    // After a language switch: fonts, captions, items and headers from the language texts.
    void RefreshTexts();
    // After the scale factors changed: every control's font at the new scale.
    void RefreshFonts();

    void OnCommand(int id) override;

    CMyEditLst& StepList() { return list_; }
    const CMySt& ProgressLine() const { return progress_.Line(); }
    CGeneCrv& SpeedView() { return speedCrv_; }
    CGeneCrv& SecondView() { return secondCrv_; }

protected:
    CCtrlPanel(CEditModeAbs& owner, QWidget* parent);

    intptr_t OnWindowMessage(unsigned msg, uintptr_t wParam, intptr_t lParam) override;

    // --- What a family says about its functions.
    virtual CGroupTexts TextsOf(CPanelGroup group) const = 0;
    // Stores the operator's request in the experiment and checks it; false with the
    // complaint when the check fails.
    virtual bool StoreRequest(CPanelGroup group, QString* complaint) = 0;
    // The engine's start and stop of a run (run_control.h codes).
    virtual int StartRun(CPanelGroup group) = 0;
    virtual int StopRun(CPanelGroup group) = 0;
    // Joins the ended worker of a group and gives its outcome (0 normal end).
    virtual int JoinEnded(CPanelGroup group) = 0;
    // The inputs the heating (or auxiliary reading) group enables while it is not busy.
    virtual std::vector<QWidget*> SecondInputs() = 0;
    // The capability that lets the group's button be enabled.
    virtual bool Capable(CPanelGroup group) const = 0;
    virtual bool Connected() const = 0;
    virtual void ShowSecondData(uintptr_t wParam, intptr_t lParam) = 0;
    // One sample: charts and run data.
    virtual void TakeSample(uintptr_t wParam, intptr_t lParam) = 0;
    virtual int CrvTimeSpan() const = 0;
    // What the second chart shows.
    virtual CrvPanelView SecondCrvKind() const = 0;
    // The line of the second chart that its check for line 0 or 1 shows and hides.
    virtual int SecondLineOfCheck(int line) const { return line; }
    virtual int RunDataCount() const = 0;
    // The journal of the family's recordings and programs.
    virtual CRunJournal& RunJournal() = 0;
    virtual int ExportRunData(const QString& path) = 0;
    // The tag the model selector's 7054 carries.
    virtual int ModelTag() const = 0;
    virtual void OnModelChosen(int index) = 0;

    // --- The program list of a family.
    // Checks the rows (the complaint's box is shown by the caller); false on a complaint.
    virtual bool CheckRows(QString* complaint) const = 0;
    // Rows into the experiment's program, which the program worker then walks.
    virtual void CopyRowsToRunProgram() = 0;
    virtual int SaveRows(const QString& path) const = 0;
    virtual int OpenProgram(const QString& path) = 0;
    virtual void FillRowsFromProgram() = 0;
    virtual void AppendEmptyRow() = 0;
    virtual QString ProgramExtension() const = 0;
    // The rows as the program worker would walk them, for the predicted duration.
    virtual CProgramPlan PlanOfRows() const = 0;

    // --- Shared steps of the initialisation.
    void CreateSharedControls();
    void ApplySharedFonts();
    void StyleSharedControls();
    // Places the controls both panels have at the same place; a panel places its own fields
    // and the rows of its manual functions.
    void PlaceSharedControls();
    // The speed, second and timer rows: fields, read-outs and buttons; the second function
    // sits in row secondRow.
    void PlaceFunctionRows(int secondRow);
    void SetSharedTexts();
    void ShowSharedControls();
    // Group boxes and the captions both panels paint.
    void DrawSharedBackground(QPainter& painter);
    std::vector<CMyBt*> AllButtons();
    // Tab moves through the controls in reading order: the model selector, then the
    // family's own of the instrument and manual groups (manual), then the program group and
    // the curves' group.
    void SetReadingOrder(std::initializer_list<QWidget*> manual);
    // The inputs a group enables while it is not busy.
    std::vector<QWidget*> GroupInputs(CPanelGroup group);
    // The read-outs a successful stop resets to "no value".
    std::vector<CMySt*> ReadoutsOf(CPanelGroup group);
    // The language ids of the model selector's items, in item order.
    virtual std::vector<int> ModelItemTexts() const = 0;
    QStringList ModelItems() const;
    // After a language switch: the texts only this family shows (its selector's items,
    // the list headers).
    virtual void RefreshFamilyTexts() = 0;
    // Button and check captions (the read-outs keep what they show).
    void SetCaptionTexts();
    // Capability part of the enable rules (load values without redraw, model change with).
    void ApplyCapabilities(bool redraw);

    void SendCode(CPanelGroup group, CStateStep step);
    // "%.1f" of a value in tenths.
    static QString Tenths(intptr_t tenths);
    void Notice(int textId) const;
    void ErrorBox(int textId) const;
    void ErrorBox(const QString& text) const;

    CMyRunStopBt& RunButton(CPanelGroup group) { return run_[Index(group)]; }
    static int Index(CPanelGroup group) { return static_cast<int>(group); }
    static CPanelGroup GroupAt(int index) { return static_cast<CPanelGroup>(index); }

    CEditModeAbs& owner_;
    CGeneCrv speedCrv_;
    CGeneCrv secondCrv_;
    CMyEditLst list_;
    std::array<CMyRunStopBt, kPanelGroupCount> run_;
    CMyBt export_;
    CMyBt addRow_;
    CMyBt deleteRows_;
    CMyBt save_;
    CMyBt open_;
    std::array<CMyCheckBt, 4> lineChecks_;
    CMyCb model_;
    CMyEd speed_;
    CMyEd hours_;
    CMyEd minutes_;
    CMySt hidden_;
    CMySt port_;
    CMySt picture_;
    CMySt speedReadout_;
    CMySt secondReadout_;
    CMySt hoursReadout_;
    CMySt minutesReadout_;
    CProgramProgress progress_;

private:
    void ToggleFunction(CPanelGroup group);
    void StartFunction(CPanelGroup group);
    void StopFunction(CPanelGroup group);
    void StartProgram();
    void StopProgram();
    int StopWaiting(CPanelGroup group);
    void WorkerEnded(CPanelGroup group);
    void ClearChartsForRun();
    // Worker message 3039: the read-outs of the run say whether it lost its instrument.
    void ShowLinkState(unsigned endMessage, intptr_t secondsLeft);
    std::vector<CMySt*> LinkReadoutsOf(CPanelGroup group);
    // Before a sample: time without samples since the last one becomes a gap in the curves.
    void MarkGapInCharts();
    // A journal that cannot be written is told once; the run goes on.
    void TellJournalFailure();
    void ToggleLine(int index);
    void DeleteRows();
    void SaveProgram();
    void OpenProgramFile();
    void ExportData();
    void ApplyGroupCode(CPanelGroup group, int step);
    void ApplyAcrossGroups();
    bool AnyBusy() const;

    int code_ = 0;
    std::array<bool, kPanelGroupCount> busy_{};
    CLinkReadouts link_;
    bool gapPending_ = false;    // a recording or program lost its instrument since a sample
    int64_t lastSampleMs_ = -1;  // monotonic; -1 before the run's first sample
};

}  // namespace quorvel
