/*
 * Gives a six-digit duration field its two forms: typed characters are read back through the
 * hh:mm:ss mask, and an hh:mm:ss value is stored as its bare digits.
 */
#include "widgets/my_time_ed.h"

#include <QRegularExpression>

namespace quorvel {

CMyTimeEd::CMyTimeEd(QWidget* parent, int id) : CMyEd(parent, id) {
    SetMaxChars(kMaxChars);
}

QString CMyTimeEd::FormatTimeText(const QString& typed) {
    const std::vector<QString> chars = SplitCharacters(typed);
    // More than kMaxChars characters count as none and read back as 00:00:00. Typed 1234 reads
    // back as 12:34:00.
    const size_t count = chars.size() <= size_t{kMaxChars} ? chars.size() : 0;
    QString text;
    for (size_t i = 0; i < size_t{kMaxChars}; ++i) {
        if (i == 2 || i == 4) text += QLatin1Char(':');
        text += i < count ? chars[i] : QStringLiteral("0");
    }
    return text;
}

QString CMyTimeEd::StoredForm(const QString& text) const {
    static const QRegularExpression kTime(QStringLiteral("^([0-9]{2}):([0-9]{2}):([0-9]{2})$"));
    const QRegularExpressionMatch match = kTime.match(text);
    if (!match.hasMatch()) return text;
    return match.captured(1) + match.captured(2) + match.captured(3);
}

}  // namespace quorvel
