// Renders every control of the widget toolkit in each of its states, and the message box
// in its three forms, in both languages, as PNG files: widget_gallery <folder>.
#include <QApplication>
#include <QDir>
#include <cstdio>

#include "chart_sheets.h"
#include "control_sheets.h"
#include "language/language_info.h"
#include "page_sheet.h"
#include "tip_sheets.h"
#include "widgets/font_faces.h"
#include "widgets/picture.h"
#include "widgets/ui_scale.h"

int main(int argc, char** argv) {
    // The gallery draws off-screen; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: widget_gallery <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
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
    }
    return ok ? 0 : 1;
}
