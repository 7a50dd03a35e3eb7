#include "panel_scene.h"

#include <QCoreApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <functional>

#include "device/instrument_models.h"
#include "engine/control/instrument_controller.h"
#include "engine/experiment/mag_exp.h"
#include "engine/experiment/ohs_exp.h"
#include "engine/experiment/ohs_levels.h"
#include "engine/family/mag_family.h"
#include "engine/family/ohs_family.h"
#include "engine/program/program_position.h"
#include "engine/workers/worker_messages.h"
#include "mag_sim_model.h"
#include "ohs_sim_model.h"
#include "panels/edit_mode_abs.h"
#include "panels/mag_ctrl_dlg.h"
#include "panels/ohs_ctrl_dlg.h"
#include "panels/window_thread.h"
#include "platform/remembered_settings.h"
#include "sim_device.h"
#include "widgets/ui_scale.h"

namespace quorvel {

namespace {

constexpr int kModel = 9;
constexpr int kOhsModel = 3;
constexpr int kCaptionHeight = 72;

// Stands in for the main window: hands every new code to the panel.
class CShotOwner : public CEditModeAbs {
public:
    int SetEditMode(int code, bool redraw) override {
        if (code == last_) return 1;
        last_ = code;
        if (panel != nullptr) panel->SetEditMode(code, redraw);
        return 0;
    }
    CEditModeAbs* panel = nullptr;

private:
    int last_ = 0;
};

// An hour of a program, told to the controller as its worker tells it: 400 rpm then 800
// rpm; a second channel (tenths) that goes from first to second set value with a lag;
// actual values that lag and wander a little. The magnetic panel draws the temperature's
// set value, the overhead panel only the reading. The second step's run phase (of runS
// seconds) starts half-way.
void FeedAnHour(CExpRuns& runs, int firstSet, int secondSet, int start, int32_t runS) {
    CMessageTarget& worker = *runs.PanelWnd.load();
    double speed = 0, second = start;
    const CProgPosition secondStep{2, 1, CProgPhase::kRun, runS};
    for (int s = 0; s < 3600; ++s) {
        if (s == 1800)
            worker.Post(WM_PROG_POSITION, PositionWParam(secondStep), PositionLParam(secondStep));
        const int setSpeed = s < 1800 ? 400 : 800;
        const int setSecond = s < 1800 ? firstSet : secondSet;
        speed += (setSpeed - speed) * 0.08 + std::sin(s * 0.7) * 3;
        second += (setSecond - second) * 0.004;
        const auto first =
            static_cast<uintptr_t>((setSpeed << 16) | (static_cast<int>(speed) & 0xFFFF));
        const auto lParam = static_cast<intptr_t>((setSecond << 16) | static_cast<int>(second));
        worker.Post(WM_RECORD_DATA, first, lParam);
    }
    QCoreApplication::sendPostedEvents();
}

// Half an hour of a program whose first step ramps to 80 degrees at 2 a minute and then
// waits for the plate: the set temperature climbs, the plate follows with a lag, and the
// step waits with the plate at 76.4 degrees.
void FeedARampAndAWait(CExpRuns& runs) {
    CMessageTarget& worker = *runs.PanelWnd.load();
    const auto announce = [&worker](CProgPhase phase) {
        const CProgPosition at{1, 1, phase, 7200};
        worker.Post(WM_PROG_POSITION, PositionWParam(at), PositionLParam(at));
    };
    announce(CProgPhase::kRampHeld);
    double speed = 0, plate = 220;
    for (int s = 0; s < 1800; ++s) {
        if (s == 1740) announce(CProgPhase::kWait);
        const int set = std::min(800, 220 + s / 3);
        speed += (400 - speed) * 0.08 + std::sin(s * 0.7) * 3;
        plate += (set - plate) * (s < 1740 ? 0.006 : 0.0012);
        const auto first = static_cast<uintptr_t>((400 << 16) | (static_cast<int>(speed) & 0xFFFF));
        worker.Post(WM_RECORD_DATA, first,
                    static_cast<intptr_t>((set << 16) | static_cast<int>(plate)));
    }
    worker.Post(WM_PROG_HOLD, 764, 0);
    QCoreApplication::sendPostedEvents();
}

void StartProgram(CCtrlPanel& panel, std::initializer_list<QStringList> rows) {
    CMyEditLst& list = panel.StepList();
    for (const QStringList& cells : rows) {
        const int row = list.RowCount();
        list.InsertRow(row);
        for (int c = 0; c < cells.size(); ++c)
            list.SetCellText(cells[c], row, c, false);
    }
    list.SetRowSelected(2, true);
    panel.OnCommand(CCtrlPanel::kProgramRun);
    Settle(1500);
}

// Lays the panel out for the screen, runs it when asked and grabs it.
QImage Shoot(CCtrlPanel& panel, CShotOwner& owner, const CPanelShot& shot,
             const std::function<void()>& run) {
    owner.panel = &panel;
    panel.resize(ScaleX(1920), ScaleY(1030 - kCaptionHeight));
    panel.show();
    if (shot.running) run();
    Settle(300);
    QImage picture(panel.size() * shot.pixelRatio, QImage::Format_RGB32);
    picture.setDevicePixelRatio(shot.pixelRatio);
    panel.render(&picture);
    if (shot.running) panel.OnCommand(CCtrlPanel::kProgramRun);
    return picture;
}

// The port list holds the simulator's port, as the station's list holds an instrument's own.
void ShowOwnPort(CCtrlPanel& panel, const std::string& port) {
    panel.SetLinkSetup({[port] { return std::vector<std::string>{port}; }, {}, {}, {}, {}});
}

}  // namespace

void SetScreen(QSize screen) {
    g_ScreenCx = screen.width();
    g_ScreenCy = screen.height();
    g_WorkArea = QRect(QPoint(0, 0), QSize(screen.width(), screen.height() - 50));
    g_ScaleX = screen.width() / 1920.0;
    g_ScaleY = g_WorkArea.height() / 1030.0;
    g_ScaleXY = (g_ScaleX + g_ScaleY) / 2;
}

void Settle(int ms) {
    for (int waited = 0; waited < ms; waited += 20) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
}

void StartMagProgram(CMagCtrlDlg& panel) {
    StartProgram(panel, {{"1", "00:30:00", "400", "45.0", "FALSE", "", "00:00:00", "1"},
                         {"2", "00:45:00", "800", "60.0", "FALSE", "", "00:05:00", "2"},
                         {"3", "01:00:00", "300", "30.0", "FALSE", "", "00:00:00", "1"}});
}

void StartMagHoldProgram(CMagCtrlDlg& panel) {
    StartProgram(panel, {{"1", "02:00:00", "400", "80.0", "TRUE", "2.0", "00:00:00", "1"},
                         {"2", "00:30:00", "600", "40.0", "FALSE", "1.0", "00:00:00", "1"},
                         {"3", "00:10:00", "300", "25.0", "FALSE", "", "00:00:00", "1"}});
}

void FeedMagHour(CMagExp& exp) {
    FeedAnHour(exp, 450, 600, 220, 2700);
}

QImage ShootMagPanel(const CPanelShot& shot) {
    SetScreen(shot.screen);
    auto model = std::make_unique<sim::CMagSimModel>(kModel);
    if (shot.holding) {
        // The real worker reads the plate too: it stays where the picture's step waits.
        sim::CMagSimState state;
        state.actualTemp = 76.4;
        model->SetState(state);
        model->SetHeatLag(1e9);
    }
    sim::CSimDevice device(std::move(model), {});
    CMagExp exp;
    device.Start();
    exp.SetPortName(device.PortPath());
    exp.OpenPort();
    SetMagModel(exp, kModel);
    CRememberedSettings remembered;
    remembered.IniSetSpeed = 600;
    remembered.IniTemCtrlMode = 2;
    remembered.IniSetTem = 45;
    remembered.IniSetTimeHour = 1;
    remembered.IniSetTimeMin = 30;
    CShotOwner owner;
    CWindowThread windowThread;
    CInstrumentController controller(std::make_unique<CMagFamily>(exp), windowThread);
    // The panel remembers its values when it goes: into a folder of its own.
    const QTemporaryDir settings;
    CMagCtrlDlg panel(controller, exp, remembered, settings.path().toStdString() + "/", owner);
    ShowOwnPort(panel, exp.portName);
    if (shot.remote != CPanelShot::CRemote::kOff) {
        const bool locked = shot.remote == CPanelShot::CRemote::kLocked;
        panel.Remote().SetSource([locked] { return CRemoteShown{50052, locked, 272}; });
    }
    return Shoot(panel, owner, shot, [&panel, &exp, &controller, &shot] {
        if (shot.holding) {
            StartMagHoldProgram(panel);
            FeedARampAndAWait(exp);
            return;
        }
        StartMagProgram(panel);
        FeedMagHour(exp);
        if (shot.alarm) controller.RaiseAlarm(CAlarmKind::kLinkLost, 30, 0);
    });
}

QImage ShootOhsPanel(const CPanelShot& shot) {
    SetScreen(shot.screen);
    sim::CSimDevice device(std::make_unique<sim::COhsSimModel>(kOhsModel), {});
    COhSExp exp;
    device.Start();
    exp.SetPortName(device.PortPath());
    exp.OpenPort();
    SetOhsModel(exp, kOhsModel);
    CShotOwner owner;
    CWindowThread windowThread;
    CInstrumentController controller(std::make_unique<COhsFamily>(exp), windowThread);
    COverheadCtrlDlg panel(controller, exp, owner);
    ShowOwnPort(panel, exp.portName);
    return Shoot(panel, owner, shot, [&panel, &exp] {
        const QString level1 = QString::fromStdString(OhsLevelName(exp, 1));
        const QString level3 = QString::fromStdString(OhsLevelName(exp, 3));
        StartProgram(panel, {{"1", "1800", "400", level1},
                             {"2", "2700", "800", level3},
                             {"3", "600", "300", level1}});
        FeedAnHour(exp, 120, 260, 0, 2700);
    });
}

}  // namespace quorvel
