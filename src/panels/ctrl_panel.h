#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "charts/crv_panel_setup.h"
#include "charts/gene_crv.h"
#include "engine/control/controller_observer.h"
#include "engine/family/instrument_family.h"
#include "grid/my_edit_lst.h"
#include "panels/alarm_bar.h"
#include "panels/busy_cursor.h"
#include "panels/edit_mode_abs.h"
#include "panels/instrument_name_field.h"
#include "panels/link_readouts.h"
#include "panels/port_selector.h"
#include "panels/program_progress.h"
#include "panels/remote_indicator.h"
#include "panels/state_codes.h"
#include "widgets/my_base_dlg.h"
#include "widgets/my_bt.h"
#include "widgets/my_check_bt.h"
#include "widgets/my_drop_ed.h"
#include "widgets/my_ed.h"
#include "widgets/my_run_stop_bt.h"
#include "widgets/my_st.h"

namespace quorvel {

class CInstrumentController;

// What a panel's connection strip needs from the station: the ports it may offer (those of
// the other instruments left out), the name of its traffic log, whom to tell when its
// link or model changed (the station remembers them), when the operator typed a name for
// the instrument, and when the operator forgets it (no Forget button without).
struct CLinkSetup {
    std::function<std::vector<std::string>()> listPorts;
    std::string logName;
    std::function<void()> linkChanged;
    std::function<void(const QString&)> renamed;
    std::function<void()> forget;
};

// What both stirrer panels share: a view of one instrument's controller. The five
// functions with their start/stop buttons and state codes, the program list with its
// buttons and run, the two charts and their line toggles, the model selector, the picture,
// port and read-outs. The panel calls its controller and draws what the controller tells;
// a panel of one instrument family fills in its own fields through the hooks below.
class CCtrlPanel : public CMyBaseDlg, public CEditModeAbs, public CControllerObserver {
public:
    // Window ids of the shared controls.
    enum : int {
        kSpeedRun = 2240,
        kSecondRun = 2241,
        kTimerRun = 2242,
        kRecordRun = 2243,
        kHiddenLabel = 2245,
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
        kPortSelector = 2271,
        kLinkButton = 2272,
        kNameField = 2273,
        kForgetButton = 2274,
    };

    ~CCtrlPanel() override;

    int SetEditMode(int code, bool redraw) override;
    int CurrentCode() const { return code_; }
    bool GroupBusy(CRunKind kind) const { return busy_[IndexOf(kind)]; }

    // After a language switch: fonts, captions, items and headers from the language texts.
    void RefreshTexts();
    // After the scale factors changed: every control's font at the new scale.
    void RefreshFonts();

    void OnCommand(int id) override;

    // Before the panel is initialised.
    void SetLinkSetup(CLinkSetup setup);
    // The connect button's action: connects to the chosen port, or disconnects (refused
    // with a box while a function runs). The instrument_link.h code of what happened.
    int ToggleLink();
    // The port list read again, as opening it does.
    void RefreshPorts();
    // After the station connected the instrument itself: its model and link shown.
    void ShowConnected();
    // The name field and the Forget button after the instrument's name or port changed.
    void ShowName();

    CMyEditLst& StepList() { return list_; }
    const CMySt& ProgressLine() const { return progress_.Line(); }
    CGeneCrv& SpeedView() { return speedCrv_; }
    CGeneCrv& SecondView() { return secondCrv_; }
    CAlarmBar& Alarms() { return alarmBar_; }
    CRemoteIndicator& Remote() { return remote_; }

protected:
    CCtrlPanel(CInstrumentController& controller, CEditModeAbs& owner, QWidget* parent);

    intptr_t OnWindowMessage(unsigned msg, uintptr_t wParam, intptr_t lParam) override;

    // --- What a family's panel fills in.
    // The operator's values for a start of the function, from the family's fields.
    virtual void FillRequest(CRunKind kind, CRunRequest* request) const = 0;
    // The inputs the heating (or auxiliary reading) group enables while it is not busy.
    virtual std::vector<QWidget*> SecondInputs() = 0;
    // The set value a heating run reads back, for a field that shows it (tenths).
    virtual void ShowSecondSet(int32_t /*tenths*/) {}
    // What the second chart shows.
    virtual CrvPanelView SecondCrvKind() const = 0;
    // The line of the second chart that its check for line 0 or 1 shows and hides.
    virtual int SecondLineOfCheck(int line) const { return line; }
    // The tag the model selector's 7054 carries.
    virtual int ModelTag() const = 0;
    virtual void OnModelChosen(int index) = 0;
    // A new row of the step list, as "Add step" appends it.
    virtual void AppendEmptyRow() = 0;
    // The list column of each program cell, in the cells' order (the family's program
    // rows); by default the columns after the step number, in order.
    virtual std::vector<int> CellColumns() const;
    // The family's capabilities applied to its own fields as well as the shared ones.
    virtual void ApplyFamilyCapabilities(bool redraw) = 0;
    // Right after the port answered: what the family learns from the instrument itself.
    virtual void LinkOpened() {}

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
    // The connection strip shows the link as it is.
    void LoadLinkStrip();
    // The station remembers the link and the model.
    void NotifyLinkChanged() const;
    // Group boxes and the captions both panels paint.
    void DrawSharedBackground(QPainter& painter);
    std::vector<CMyBt*> AllButtons();
    // Tab moves through the controls in reading order: the model selector, then the
    // family's own of the instrument and manual groups (manual), then the program group and
    // the curves' group.
    void SetReadingOrder(std::initializer_list<QWidget*> manual);
    // The inputs a function enables while it is not busy.
    std::vector<QWidget*> GroupInputs(CRunKind kind);
    // The read-outs a successful stop resets to "no value".
    std::vector<CMySt*> ReadoutsOf(CRunKind kind);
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

    void SendCode(CRunKind kind, CRunStep step);
    // "%.1f" of a value in tenths.
    static QString Tenths(intptr_t tenths);
    void Notice(int textId) const;
    void ErrorBox(int textId) const;
    void ErrorBox(const QString& text) const;

    CMyRunStopBt& RunButton(CRunKind kind) { return run_[IndexOf(kind)]; }
    // The list's rows as cell texts after the step number, as the family reads them.
    CProgramCells ListCells() const;
    bool Connected() const;
    // A function of this panel is busy (also one that ended but was not yet told).
    bool AnyBusy() const;
    CInstrumentFamily& Family();
    const CInstrumentFamily& Family() const;

    CInstrumentController& controller_;
    CEditModeAbs& owner_;
    CGeneCrv speedCrv_;
    CGeneCrv secondCrv_;
    CMyEditLst list_;
    std::array<CMyRunStopBt, kRunKindCount> run_;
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
    CMySt picture_;
    CMySt speedReadout_;
    CMySt secondReadout_;
    CMySt hoursReadout_;
    CMySt minutesReadout_;
    CProgramProgress progress_;
    CPortSelector portSelector_;
    CMyRunStopBt linkButton_;
    CInstrumentNameField name_;
    CMyBt forget_;
    CAlarmBar alarmBar_;
    CRemoteIndicator remote_;

private:
    void OnRunStep(CRunKind kind, CRunStep step) override;
    void OnRunNotice(CRunKind kind, CRunNotice notice) override;
    void OnReading(CRunKind kind, int32_t first, int32_t second) override;
    void OnSample(const CRunSample& sample) override;
    void OnLinkState(CRunKind kind, int secondsLeft) override;
    void OnProgramPosition(const CProgPosition& at) override;
    void OnJournalFailure(const std::string& reason) override;
    void OnWaiting(bool waiting) override;

    void ToggleFunction(CRunKind kind);
    void StartFunction(CRunKind kind);
    void StartProgram();
    void StopProgram();
    void ClearChartsForRun();
    std::vector<CMySt*> LinkReadoutsOf(CRunKind kind);
    void DrawSample(const CRunSample& sample);
    void ToggleLine(int index);
    void DeleteRows();
    void SaveProgram();
    void OpenProgramFile();
    void ExportData();
    void ApplyGroupCode(CRunKind kind, CRunStep step);
    int Connect();
    int Disconnect();
    // Asks first; the station drops the instrument's tab and what it remembers of it.
    void Forget();
    // Not connected, and something of it is remembered or it has a tab of its own.
    bool Forgettable() const;
    // After the link changed: capabilities, run buttons, connect button.
    void ShowLink();
    // The connect button and port selector follow the link and this instrument's runs.
    void ApplyLinkControls();
    void ApplyAcrossGroups();

    int code_ = 0;
    std::array<bool, kRunKindCount> busy_{};
    CLinkReadouts link_;
    std::unique_ptr<CBusyCursor> waiting_;
    CLinkSetup linkSetup_;
};

}  // namespace quorvel
