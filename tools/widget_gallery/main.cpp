// Renders every control of the widget toolkit in each of its states, the message box in
// its three forms and a main window at 1366 x 768 (at pixel ratio 1 and 2), in both
// languages, as PNG files: widget_gallery <folder>.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "chart_sheets.h"
#include "control_sheets.h"
#include "grid_sheets.h"
#include "language/language_info.h"
#include "page_sheet.h"
#include "picture_folder.h"
#include "tip_sheets.h"
#include "widgets/font_faces.h"
#include "widgets/picture.h"
#include "widgets/ui_scale.h"
#include "window_sheets.h"

namespace {

// Two off-screen screens: the usual one, and one of pixel ratio 2 beside it.
constexpr char kScreens[] = R"({"screens": [
  {"name": "main", "x": 0, "y": 0, "width": 1920, "height": 1080, "dpr": 1},
  {"name": "sharp", "x": 1920, "y": 0, "width": 2732, "height": 1536, "dpr": 2}]})";

// Draws off-screen, so no display is needed, unless a platform was chosen.
void ChooseOffscreen(const QTemporaryDir& dir) {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return;
    QFile config(dir.filePath(QStringLiteral("screens.json")));
    if (dir.isValid() && config.open(QIODevice::WriteOnly) && config.write(kScreens) > 0) {
        config.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}

}  // namespace

int main(int argc, char** argv) {
    const QTemporaryDir platformDir;
    ChooseOffscreen(platformDir);
    QApplication app(argc, argv);
    constexpr const char* kUsage = "usage: widget_gallery <folder>";
    if (argc != 2) {
        std::fprintf(stderr, "%s\n", kUsage);
        return 2;
    }
    if (const int rc = quorvel::tools::PreparePictureFolder(argv[1], kUsage);
        rc != quorvel::tools::kFolderReady)
        return rc;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    quorvel::InstallFontFaces();
    // Beside the built program, or else the pictures of the source tree.
    if (!QDir(quorvel::PictureDir()).exists())
        quorvel::SetPictureDir(QStringLiteral(QUORVEL_PICTURE_SOURCE));
    quorvel::CLanguageInfo* language = quorvel::CLanguageInfo::GetInstance();
    if (language == nullptr) {
        std::fprintf(stderr, "the language service did not start\n");
        return 1;
    }
    bool ok = true;
    for (const int choice : {0, 1}) {
        language->language = choice;
        quorvel::g_FontFace =
            language->IsChinese() ? QStringLiteral("黑体") : QStringLiteral("Arial");
        const QString suffix = choice == 0 ? QStringLiteral("zh") : QStringLiteral("en");
        ok &= WriteButtonSheet(folder, suffix);
        ok &= WriteCheckAndLabelSheet(folder, suffix);
        ok &= WriteFieldSheet(folder, suffix);
        ok &= WriteTipSheets(folder, suffix);
        ok &= WritePageSheet(folder, suffix);
        ok &= WriteChartSheets(folder, suffix);
        ok &= WriteGridSheets(folder, suffix);
        ok &= WriteWindowSheets(folder, suffix);
    }
    return ok ? 0 : 1;
}
