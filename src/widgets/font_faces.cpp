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
    // Latin text in a CJK face falls back to the Latin face, and the other way round.
    QFont::insertSubstitutions(QStringLiteral("黑体"), {cjk, latin});
    QFont::insertSubstitutions(QStringLiteral("微软雅黑"), {cjk, latin});
    QFont::insertSubstitutions(QStringLiteral("Arial"), {latin, cjk});
}

}  // namespace quorvel
