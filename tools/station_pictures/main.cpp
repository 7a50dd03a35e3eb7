// Photographs the whole station (main window, pages and panels) on simulated stirrers:
// the magnetic tab idle, during a program run and without its stirrer, the overhead tab
// not connected and connected with a speed run, the settings page, the About page and the
// reduced size, four stirrers at once (and their settings page), eight with long names and
// one gone (and, that one forgotten, the settings page with the alarm chooser open and the
// About page), the page that connects another, for three screens and in both languages,
// as PNG files: station_pictures <folder> [scene name, to take only that one].
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/quorvel_app.h"
#include "app/quorvel_dlg.h"
#include "app/startup_connection.h"
#include "engine/experiment/mag_exp.h"
#include "engine/experiment/ohs_exp.h"
#include "language/language_info.h"
#include "mag_sim_model.h"
#include "ohs_sim_model.h"
#include "panel_scene.h"
#include "panels/set_dlg.h"
#include "panels/work_dlg.h"
#include "picture_folder.h"
#include "sim_device.h"
#include "widgets/font_faces.h"
#include "widgets/my_drop_ed.h"
#include "widgets/my_tip_dlg.h"
#include "widgets/picture.h"
#include "widgets/tip_presenter.h"
#include "widgets/ui_scale.h"
#include "widgets/window_id.h"

using namespace quorvel;

namespace {

// Every question is answered yes; no box is shown while photographing.
class CYesPresenter : public CTipPresenter {
public:
    int Present(int /*form*/, const QString& /*text*/) override { return CMyTipDlg::kYes; }
};

struct CScreen {
    const char* name;
    QSize size;
    double ratio;
};

// The screen as the operator sees it: the desktop, and the window where it is.
QImage Shoot(QWidget& window, const CScreen& screen) {
    QImage picture(screen.size * screen.ratio, QImage::Format_RGB32);
    picture.setDevicePixelRatio(screen.ratio);
    picture.fill(QColor(0x3A, 0x3F, 0x47));
    window.render(&picture, window.pos());
    return picture;
}

enum class Scene {
    kIdle,
    kRunning,
    kMagOffline,
    kOhsOffline,
    kOhsRunning,
    kSettings,
    kAbout,
    kReduced,
    kFour,
    kFourSettings,
    kEight,
    kEightForgottenSettings,
    kEightForgottenAbout,
    kConnect
};

constexpr int kOhsModel = 4;

// Connects the overhead panel to the port its selector offers first and starts stirring
// at 300 rpm in level 1.
void StartOhsSpeed(COverheadCtrlDlg& panel) {
    panel.ToggleLink();
    FindById<CMyEd>(&panel, CCtrlPanel::kSpeedField)->SetText(QStringLiteral("300"));
    FindById<CMyCb>(&panel, COverheadCtrlDlg::kLevelSelector)->SelectItem(0);
    panel.OnCommand(CCtrlPanel::kSpeedRun);
}

// Simulated magnetic stirrers of these models and one overhead stirrer, started, with
// their ports in the same order.
struct CSimStirrers {
    std::vector<std::unique_ptr<sim::CSimDevice>> devices;
    std::vector<std::string> ports;
};

CSimStirrers StartStirrers(std::initializer_list<int> magneticModels) {
    CSimStirrers stirrers;
    for (const int model : magneticModels)
        stirrers.devices.push_back(std::make_unique<sim::CSimDevice>(
            std::make_unique<sim::CMagSimModel>(model), sim::CSimOptions{}));
    stirrers.devices.push_back(std::make_unique<sim::CSimDevice>(
        std::make_unique<sim::COhsSimModel>(kOhsModel), sim::CSimOptions{}));
    for (const auto& device : stirrers.devices) {
        device->Start();
        stirrers.ports.push_back(device->PortPath());
    }
    return stirrers;
}

// The station's folders in config, its settings read from there, the scan offered only
// firstPort, and the start-up connection made.
void StartApp(CQuorvelApp& app, int language, const std::string& config,
              const std::string& firstPort) {
    app.LangInfo = CLanguageInfo::GetInstance();
    app.LangInfo->language = language;
    app.ProgDir = config;
    app.Places.configDir = config;
    app.Places.logDir = config + "log/";
    app.Remembered = ReadSettings(config);
    app.g_ExpList.Magnetic()->logDir = app.Places.logDir;
    app.g_ExpList.Overhead()->logDir = app.Places.logDir;
    app.g_ExpList.Magnetic()->listPorts = [firstPort] {
        return std::vector<std::string>{firstPort};
    };
    ConnectAtStartup(app.g_ExpList, config);
}

// A station started from the settings file ini in config (the scan offered only
// firstPort), its window shown; scene plays on it before the picture, overlay (if any)
// draws on the picture, and closing the station stops what the scene started.
QImage ShootConfigured(const CScreen& screen, int language, const std::string& config,
                       const std::string& ini, const std::string& firstPort,
                       const std::function<void(CQuorvelApp&, CQuorvelDlg&)>& scene,
                       const std::function<void(CQuorvelDlg&, QImage&)>& overlay = {}) {
    std::filesystem::remove_all(config);
    std::filesystem::create_directories(config);
    std::ofstream(config + "SoftParameter.ini", std::ios::trunc) << ini;
    CQuorvelApp app;
    StartApp(app, language, config, firstPort);
    CQuorvelDlg window(app);
    window.show();
    Settle(200);
    scene(app, window);
    Settle(300);
    QImage picture = Shoot(window, screen);
    if (overlay) overlay(window, picture);
    window.CloseStation(false);
    return picture;
}

// Three magnetic stirrers and an overhead stirrer, named by the operator: a program on the
// first, stirring on the second and on the overhead stirrer, the third idle; with settings,
// the settings page with the third magnetic stirrer's thresholds chosen.
QImage ShootFour(const CScreen& screen, int language, const std::string& dir, bool settings) {
    SetScreen(screen.size);
    const CSimStirrers stirrers = StartStirrers({9, 8, 11});
    const std::vector<std::string>& ports = stirrers.ports;
    std::ostringstream ini;
    ini << "[MagnetStir]\nMS_Name=Plate A\nMS_SetSpeed=400\nMS_SetTem=60\nMS_TemCtrlMode=1\n"
        << "[MagnetStir2]\nMS_Port=" << ports[1] << "\nMS_Name=Plate B\nMS_SetSpeed=500\n"
        << "[MagnetStir3]\nMS_Port=" << ports[2] << "\nMS_Name=Plate C\n"
        << "[OverheadStir]\nOS_Port=" << ports[3] << "\nOS_Model=" << kOhsModel
        << "\nOS_Name=Reactor 2\n";
    const auto scene = [settings](CQuorvelApp& app, CQuorvelDlg& window) {
        CWorkDlg& work = window.WorkPage();
        StartMagProgram(work.MagPage().HostedPanel());
        FeedMagHour(*app.g_ExpList.Magnetic());
        work.Panel(2).OnCommand(CCtrlPanel::kSpeedRun);
        auto& ohsPanel = static_cast<COverheadCtrlDlg&>(work.Panel(CWorkDlg::kOverhead));
        FindById<CMyEd>(&ohsPanel, CCtrlPanel::kSpeedField)->SetText(QStringLiteral("300"));
        FindById<CMyCb>(&ohsPanel, COverheadCtrlDlg::kLevelSelector)->SelectItem(0);
        ohsPanel.OnCommand(CCtrlPanel::kSpeedRun);
        Settle(2500);
        work.RefreshTabs();
        if (settings) {
            window.ShowPage(CQuorvelDlg::kSetPage);
            window.SetPage().ShowAlarms(3);
        }
    };
    return ShootConfigured(screen, language, dir + "four/", ini.str(), ports[0], scene);
}

// Eight stirrers, the band full: six magnetic stirrers and an overhead stirrer connected,
// the second stirring, and a remembered one whose port is gone, its panel shown with Forget;
// or, that one forgotten, the settings page with the alarm chooser open, or the About page.
QImage ShootEight(const CScreen& screen, int language, const std::string& dir, Scene scene) {
    SetScreen(screen.size);
    const CSimStirrers stirrers = StartStirrers({9, 8, 11, 5, 9, 8});
    const std::vector<std::string>& ports = stirrers.ports;
    const std::string config = dir + "eight/";
    std::ostringstream ini;
    ini << "[MagnetStir]\nMS_Port=" << ports[0] << "\nMS_Name=Hot plate A, left bench\n";
    const char* names[] = {"Plate B", "Plate C (reflux)", "Plate D", "Plate E", "Plate F"};
    for (int i = 1; i <= 5; ++i)
        ini << "[MagnetStir" << i + 1 << "]\nMS_Port=" << ports[i] << "\nMS_Name=" << names[i - 1]
            << "\n";
    ini << "[MagnetStir7]\nMS_Port=" << config << "gone\nMS_Model=8\nMS_Name=Plate G\n"
        << "[OverheadStir]\nOS_Port=" << ports[6] << "\nOS_Model=" << kOhsModel
        << "\nOS_Name=Reactor 2\n";
    const auto play = [scene](CQuorvelApp&, CQuorvelDlg& window) {
        CWorkDlg& work = window.WorkPage();
        FindById<CMyEd>(&work.Panel(2), CCtrlPanel::kSpeedField)->SetText(QStringLiteral("500"));
        work.Panel(2).OnCommand(CCtrlPanel::kSpeedRun);
        Settle(1500);
        work.RefreshTabs();
        window.OnCommand(CWorkDlg::kFirstTabId + 7);
        if (scene == Scene::kEight) return;
        work.Forget(7);
        const bool settings = scene == Scene::kEightForgottenSettings;
        window.ShowPage(settings ? CQuorvelDlg::kSetPage : CQuorvelDlg::kAboutPage);
        if (settings) window.SetPage().AlarmSelector().ToggleDropDown();
    };
    // The open list is a window of its own, over the page.
    const auto overlay = [](CQuorvelDlg& window, QImage& picture) {
        CMyCb& chooser = window.SetPage().AlarmSelector();
        if (!chooser.DropDownShown()) return;
        QPainter painter(&picture);
        chooser.Popup().render(&painter, chooser.Popup().pos());
        chooser.ToggleDropDown();
    };
    return ShootConfigured(screen, language, config, ini.str(), ports[0], play, overlay);
}

QImage ShootStation(const CScreen& screen, int language, Scene scene, const std::string& dir) {
    if (scene == Scene::kEight || scene == Scene::kEightForgottenSettings ||
        scene == Scene::kEightForgottenAbout)
        return ShootEight(screen, language, dir, scene);
    if (scene == Scene::kFour || scene == Scene::kFourSettings)
        return ShootFour(screen, language, dir, scene == Scene::kFourSettings);
    SetScreen(screen.size);
    sim::CSimDevice device(std::make_unique<sim::CMagSimModel>(9), {});
    device.Start();
    sim::CSimDevice ohsDevice(std::make_unique<sim::COhsSimModel>(kOhsModel), {});
    ohsDevice.Start();
    CQuorvelApp app;
    app.LangInfo = CLanguageInfo::GetInstance();
    app.LangInfo->language = language;
    app.ProgDir = dir;
    app.Places.configDir = dir;
    app.Places.logDir = dir + "log/";
    const bool magOffline = scene == Scene::kMagOffline || scene == Scene::kOhsOffline;
    app.g_ExpList.Magnetic()->listPorts = [&] {
        return magOffline ? std::vector<std::string>{}
                          : std::vector<std::string>{device.PortPath()};
    };
    app.g_ExpList.Overhead()->listPorts = [&] {
        return std::vector<std::string>{device.PortPath(), ohsDevice.PortPath()};
    };
    ConnectAtStartup(app.g_ExpList);
    CQuorvelDlg window(app);
    window.show();
    Settle(200);
    CMagCtrlDlg& panel = window.WorkPage().MagPage().HostedPanel();
    COverheadCtrlDlg& ohsPanel = window.WorkPage().OhsPage().HostedPanel();
    if (scene == Scene::kRunning || scene == Scene::kOhsRunning) {
        StartMagProgram(panel);
        FeedMagHour(*app.g_ExpList.Magnetic());
    }
    if (scene == Scene::kOhsOffline || scene == Scene::kOhsRunning)
        window.OnCommand(CQuorvelDlg::kOhsTabButton);
    if (scene == Scene::kOhsRunning) {
        StartOhsSpeed(ohsPanel);
        Settle(2500);
    }
    if (scene == Scene::kSettings) window.ShowPage(CQuorvelDlg::kSetPage);
    if (scene == Scene::kConnect) window.OnCommand(CWorkDlg::kPlusTab);
    if (scene == Scene::kAbout) window.ShowPage(CQuorvelDlg::kAboutPage);
    if (scene == Scene::kReduced) window.ToggleSize();
    Settle(300);
    const QImage picture = Shoot(window, screen);
    if (scene == Scene::kRunning || scene == Scene::kOhsRunning)
        panel.OnCommand(CCtrlPanel::kProgramRun);
    if (scene == Scene::kOhsRunning) ohsPanel.OnCommand(CCtrlPanel::kSpeedRun);
    if (scene == Scene::kReduced) window.ToggleSize();
    return picture;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    constexpr const char* kUsage = "usage: station_pictures <folder> [scene]";
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "%s\n", kUsage);
        return 2;
    }
    if (const int rc = tools::PreparePictureFolder(argv[1], kUsage); rc != tools::kFolderReady)
        return rc;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    InstallFontFaces();
    if (!QDir(PictureDir()).exists()) SetPictureDir(QStringLiteral(QUORVEL_PICTURE_SOURCE));
    CYesPresenter yes;
    const CTipPresenterScope answers(yes);
    // Settings written by the panel go to a folder of the tool's own.
    const std::string dir = (std::filesystem::temp_directory_path() / "station-pictures/").string();
    std::filesystem::create_directories(dir);
    const CScreen screens[] = {{"1920x1080", {1920, 1080}, 1.0},
                               {"1366x768", {1366, 768}, 1.0},
                               {"3840x2160", {1920, 1080}, 2.0}};
    const std::pair<Scene, const char*> scenes[] = {
        {Scene::kIdle, "idle"},
        {Scene::kRunning, "running"},
        {Scene::kMagOffline, "magnetic-offline"},
        {Scene::kOhsOffline, "overhead-offline"},
        {Scene::kOhsRunning, "overhead-running"},
        {Scene::kSettings, "settings"},
        {Scene::kAbout, "about"},
        {Scene::kReduced, "reduced"},
        {Scene::kFour, "four-instruments"},
        {Scene::kFourSettings, "four-settings"},
        {Scene::kEight, "eight-instruments"},
        {Scene::kEightForgottenSettings, "eight-forgotten-settings"},
        {Scene::kEightForgottenAbout, "eight-forgotten-about"},
        {Scene::kConnect, "connect-another"}};
    bool ok = true;
    for (const int language : {0, 1}) {
        g_FontFace = language == 0 ? QStringLiteral("黑体") : QStringLiteral("Arial");
        for (const CScreen& screen : screens) {
            for (const auto& [scene, sceneName] : scenes) {
                if (argc == 3 && std::strcmp(argv[2], sceneName) != 0) continue;
                const QImage picture = ShootStation(screen, language, scene, dir);
                const QString name =
                    QStringLiteral("%1/station-%2-%3-%4.png")
                        .arg(folder, language == 0 ? "zh" : "en", screen.name, sceneName);
                ok &= picture.save(name);
            }
        }
    }
    return ok ? 0 : 1;
}
