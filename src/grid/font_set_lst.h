#pragma once

#include <QFont>

#include "widgets/font_set.h"

namespace quorvel {

// The grid's fonts: the cell font of CFontSet, one for the header texts and one for the
// optional list title.
class CFontSetLst : public CFontSet {
public:
    CFontSetLst();

    void SetHeaderFont(const QString& face, int height, int weight);
    void SetTitleFont(const QString& face, int height, int weight);
    const QFont& HeaderFont() const { return headerFont_; }
    const QFont& TitleFont() const { return titleFont_; }

private:
    QFont headerFont_;
    QFont titleFont_;
};

}  // namespace quorvel
