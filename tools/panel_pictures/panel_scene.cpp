#include "panel_scene.h"

#include <QCoreApplication>
#include <QPainter>
#include <QThread>
#include <cmath>

#include "device/instrument_models.h"
#include "engine/mag_exp.h"
#include "engine/worker_messages.h"
#include "mag_sim_model.h"
#include "panels/edit_mode_abs.h"
#include "panels/mag_ctrl_dlg.h"
#include "platform/remembered_settings.h"
#include "sim_device.h"
#include "widgets/ui_scale.h"

namespace quorvel {

namespace {

constexpr int kModel = 9;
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

}  // namespace

// An hour of a program: 400 rpm then 800 rpm, a plate heating to 45 then 60 degrees,
// actual values that lag and wander a little.
void FeedAnHour(CMagCtrlDlg& panel) {
    double speed = 0, temp = 22;
    for (int s = 0; s < 3600; ++s) {
        const int setSpeed = s < 1800 ? 400 : 800;
        const int setTemp = s < 1800 ? 450 : 600;
        speed += (setSpeed - speed) * 0.08 + std::sin(s * 0.7) * 3;
        temp += (setTemp / 10.0 - temp) * 0.004;
        const auto first =
            static_cast<uintptr_t>((setSpeed << 16) | (static_cast<int>(speed) & 0xFFFF));
        const auto second = static_cast<intptr_t>((setTemp << 16) | static_cast<int>(temp * 10));
        panel.Post(WM_RECORD_DATA, first, second);
    }
    QCoreApplication::sendPostedEvents();
}

void StartProgram(CMagCtrlDlg& panel) {
    CMyEditLst& list = panel.StepList();
    const QStringList rows[] = {{"1", "00:30:00", "400", "45.0", "00:00:00", "1"},
                                {"2", "00:30:00", "800", "60.0", "00:05:00", "2"},
                                {"3", "01:00:00", "300", "30.0", "00:00:00", "1"}};
    for (const QStringList& cells : rows) {
        const int row = list.RowCount();
        list.InsertRow(row);
        for (int c = 0; c < cells.size(); ++c)
            list.SetCellText(cells[c], row, c, false);
    }
    list.SetRowSelected(1, true);
    panel.OnCommand(CCtrlPanel::kProgramRun);
    Settle(1500);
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
    QImage picture;
    {
        CMagCtrlDlg panel(exp, remembered, std::string(), owner);
        owner.panel = &panel;
        panel.resize(ScaleX(1920), ScaleY(1030 - kCaptionHeight));
        panel.show();
        if (shot.running) {
            StartProgram(panel);
            FeedAnHour(panel);
        }
        Settle(300);
        picture = QImage(panel.size() * shot.pixelRatio, QImage::Format_RGB32);
        picture.setDevicePixelRatio(shot.pixelRatio);
        panel.render(&picture);
        if (shot.running) panel.OnCommand(CCtrlPanel::kProgramRun);
    }
    return picture;
}

}  // namespace quorvel
