#include "widgets/font_faces.h"

#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace quorvel {

namespace {

// The first family of the list that is installed, else the list's last entry.
QString FirstInstalled(const QStringList& families) {
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : families) {
        if (installed.contains(family, Qt::CaseInsensitive)) return family;
    }
    return families.back();
}

}  // namespace

void InstallFontFaces() {
    const QString cjk =
        FirstInstalled({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                        QStringLiteral("Droid Sans Fallback")});
    const QString latin =
        FirstInstalled({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    // DejaVu Sans covers the symbols (℃, arrows, ...) that Liberation Sans lacks and that
    // WenQuanYi Micro Hei holds only as empty glyphs, so it comes before the CJK face: the
    // Chinese faces draw Latin text and symbols with it and the ideographs with the CJK face.
    const QString symbols = QStringLiteral("DejaVu Sans");
    QFont::insertSubstitutions(QStringLiteral("黑体"), {symbols, cjk});
    QFont::insertSubstitutions(QStringLiteral("微软雅黑"), {symbols, cjk});
    QFont::insertSubstitutions(QStringLiteral("Arial"), {latin, symbols, cjk});
}

}  // namespace quorvel
