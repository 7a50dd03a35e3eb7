// Photographs the magnetic and the overhead control panels on simulated stirrers, idle and during a
// program run with an hour of curves (the magnetic one also while a step ramps and waits for
// its temperature, with an alarm, served for remote control and locked by a client), for three
// screens and in both languages, as PNG files: panel_pictures <folder>.
#include <QApplication>
#include <QDir>
#include <cstdio>

#include "language/language_info.h"
#include "panel_scene.h"
#include "picture_folder.h"
#include "widgets/font_faces.h"
#include "widgets/my_tip_dlg.h"
#include "widgets/picture.h"
#include "widgets/tip_presenter.h"
#include "widgets/ui_scale.h"

namespace {

// The stop question is answered yes; no box is shown while photographing.
class CYesPresenter : public quorvel::CTipPresenter {
public:
    int Present(int /*form*/, const QString& /*text*/) override { return quorvel::CMyTipDlg::kYes; }
};

struct CScreen {
    const char* name;
    QSize size;
    double ratio;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr const char* kUsage = "usage: panel_pictures <folder>";
    if (argc != 2) {
        std::fprintf(stderr, "%s\n", kUsage);
        return 2;
    }
    if (const int rc = quorvel::tools::PreparePictureFolder(argv[1], kUsage);
        rc != quorvel::tools::kFolderReady)
        return rc;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    quorvel::InstallFontFaces();
    if (!QDir(quorvel::PictureDir()).exists())
        quorvel::SetPictureDir(QStringLiteral(QUORVEL_PICTURE_SOURCE));
    CYesPresenter yes;
    const quorvel::CTipPresenterScope answers(yes);
    const CScreen screens[] = {{"1920x1080", {1920, 1080}, 1.0},
                               {"1366x768", {1366, 768}, 1.0},
                               {"3840x2160", {1920, 1080}, 2.0}};
    bool ok = true;
    for (const int language : {0, 1}) {
        quorvel::CLanguageInfo::GetInstance()->language = language;
        quorvel::g_FontFace = language == 0 ? QStringLiteral("黑体") : QStringLiteral("Arial");
        for (const CScreen& screen : screens) {
            for (const bool running : {false, true}) {
                const quorvel::CPanelShot shot{screen.size, screen.ratio, running};
                const std::pair<const char*, QImage> pictures[] = {
                    {"mag", quorvel::ShootMagPanel(shot)}, {"ohs", quorvel::ShootOhsPanel(shot)}};
                for (const auto& [family, picture] : pictures) {
                    const QString name = QStringLiteral("%1/%2-panel-%3-%4-%5.png")
                                             .arg(folder, family, language == 0 ? "zh" : "en",
                                                  screen.name, running ? "running" : "idle");
                    ok &= picture.save(name);
                }
            }
            const quorvel::CPanelShot waiting{screen.size, screen.ratio, true, true};
            ok &= quorvel::ShootMagPanel(waiting).save(
                QStringLiteral("%1/mag-panel-%2-%3-waiting.png")
                    .arg(folder, language == 0 ? "zh" : "en", screen.name));
            const quorvel::CPanelShot alarm{screen.size, screen.ratio, true, false, true};
            const QImage withAlarm = quorvel::ShootMagPanel(alarm);
            const QString lang = language == 0 ? "zh" : "en";
            ok &= withAlarm.save(
                QStringLiteral("%1/mag-panel-%2-%3-alarm.png").arg(folder, lang, screen.name));
            for (const auto remote :
                 {quorvel::CPanelShot::CRemote::kServed, quorvel::CPanelShot::CRemote::kLocked}) {
                quorvel::CPanelShot served{screen.size, screen.ratio};
                served.remote = remote;
                const bool locked = remote == quorvel::CPanelShot::CRemote::kLocked;
                ok &= quorvel::ShootMagPanel(served).save(
                    QStringLiteral("%1/mag-panel-%2-%3-%4.png")
                        .arg(folder, lang, screen.name, locked ? "locked" : "served"));
            }
            // The bar above the speed curve, as the README shows it.
            if (screen.ratio == 1.0 && screen.size.width() == 1920) {
                ok &= withAlarm.copy(QRect(830, 0, 1080, 470))
                          .save(QStringLiteral("%1/alarm-bar-%2.png").arg(folder, lang));
            }
        }
    }
    return ok ? 0 : 1;
}
