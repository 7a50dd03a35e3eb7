#pragma once

#include "widgets/my_ed.h"

namespace quorvel {

// A duration field: up to six characters, the digits of hhmmss, read back as hh:mm:ss.
class CMyTimeEd : public CMyEd {
public:
    static constexpr int kMaxChars = 6;

    explicit CMyTimeEd(QWidget* parent = nullptr, int id = 0);

    // The typed characters fill the hh:mm:ss mask from the left; missing places are 0.
    QString ReadText() const override { return FormatTimeText(FieldText()); }

    static QString FormatTimeText(const QString& typed);

protected:
    // A time given as hh:mm:ss is kept as its six digits, so it reads back unchanged.
    QString StoredForm(const QString& text) const override;
};

}  // namespace quorvel
