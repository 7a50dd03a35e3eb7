#include "panel_scene.h"

#include <QCoreApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>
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
    StartProgram(panel, {{"1", "00:30:00", "400", "45.0", "00:00:00", "1"},
                         {"2", "00:45:00", "800", "60.0", "00:05:00", "2"},
                         {"3", "01:00:00", "300", "30.0", "00:00:00", "1"}});
}

void FeedMagHour(CMagExp& exp) {
    FeedAnHour(exp, 450, 600, 220, 2700);
}

QImage ShootMagPanel(const CPanelShot& shot) {
    SetScreen(shot.screen);
    sim::CSimDevice device(std::make_unique<sim::CMagSimModel>(kModel), {});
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
    return Shoot(panel, owner, shot, [&panel, &exp, &controller, &shot] {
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
