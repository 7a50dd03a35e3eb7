// Draws the program's pictures (instrument models, check box, message box icons) into a
// folder: draw_pictures <folder>. The committed pictures in resources/BkPic come from it.
// draw_pictures --icons <folder> draws the station's desktop icon into <folder>/NxN/apps/
// in the sizes of the hicolor icon theme (resources/icons/hicolor).
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdio>

#include "app_icon.h"
#include "magnetic_stirrer.h"
#include "overhead_stirrer.h"
#include "picture_folder.h"
#include "symbols.h"

namespace {

bool Save(const QImage& image, const QDir& folder, const QString& name) {
    const QString path = folder.filePath(name);
    QImage picture = image;
    if (name.endsWith(QLatin1String(".jpg"))) {
        // JPEG has no transparency: the pictures stand on white.
        picture = QImage(image.size(), QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter(&picture).drawImage(0, 0, image);
    }
    if (picture.save(path, nullptr, name.endsWith(QLatin1String(".jpg")) ? 92 : -1)) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

bool DrawIcons(const QDir& folder) {
    bool ok = true;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString sub = QStringLiteral("%1x%1/apps").arg(size);
        ok &= folder.mkpath(sub) &&
              Save(DrawAppIcon(size), QDir(folder.filePath(sub)), "quorvel-station.png");
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    // Drawing needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    constexpr const char* kUsage = "usage: draw_pictures [--icons] <folder>";
    const bool icons = argc == 3 && QString::fromLocal8Bit(argv[1]) == "--icons";
    if (argc != 2 && !icons) {
        std::fprintf(stderr, "%s\n", kUsage);
        return 2;
    }
    if (const int rc = quorvel::tools::PreparePictureFolder(argv[argc - 1], kUsage);
        rc != quorvel::tools::kFolderReady)
        return rc;
    const QDir folder(QString::fromLocal8Bit(argv[argc - 1]));
    if (icons) return DrawIcons(folder) ? 0 : 1;
    bool ok = Save(DrawCheckBoxStrip(), folder, QStringLiteral("CheckBox.png"));
    ok &= Save(DrawTipIcon(TipIcon::Notice), folder, QStringLiteral("icon_tipdlg_normal.png"));
    ok &= Save(DrawTipIcon(TipIcon::Query), folder, QStringLiteral("icon_tipdlg_query.png"));
    ok &= Save(DrawTipIcon(TipIcon::Error), folder, QStringLiteral("icon_tipdlg_error.png"));
    for (int model = 0; model < 12; ++model) {
        ok &=
            Save(DrawMagneticStirrer(model), folder, QStringLiteral("Lumo-%1.png").arg(model + 1));
    }
    for (int model = 0; model < 6; ++model) {
        const QString name =
            QStringLiteral("Torva-%1.%2").arg(model + 1).arg(model < 3 ? "png" : "jpg");
        ok &= Save(DrawOverheadStirrer(model), folder, name);
    }
    return ok ? 0 : 1;
}
