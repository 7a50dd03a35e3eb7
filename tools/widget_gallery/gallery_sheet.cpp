/*
 * Lays out controls on a sheet in titled rows, paints the titles and captions itself and renders
 * the sheet to an image. BeginRow starts a row below the last one, and Place puts controls in it
 * left to right, in fixed slots with an optional caption under each. DriveState forces a CMyBt
 * into a state with synthetic mouse events, and SaveImage writes a picture into a folder.
 */
#include "gallery_sheet.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <cstdio>

#include "widgets/my_bt.h"
#include "widgets/ui_scale.h"

namespace {

constexpr int kMargin = 24, kTitleWidth = 190, kGap = 18, kCaptionHeight = 22;

}  // namespace

CGallerySheet::CGallerySheet(const QString& title, int width, int height) : title_(title) {
    resize(width, height);
}

QFont CGallerySheet::TitleFont(int pixelSize, bool bold) {
    QFont font(quorvel::g_FontFace);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void CGallerySheet::BeginRow(const QString& title, int height) {
    // rowTop_ moves only after a row with a positive height: after a 44-high row, the next starts
    // 44 + 22 + 18 = 84 lower.
    if (rowHeight_ > 0) rowTop_ += rowHeight_ + kCaptionHeight + kGap;
    rowHeight_ = height;
    nextX_ = kMargin + kTitleWidth;
    texts_.push_back({QRect(kMargin, rowTop_, kTitleWidth - 10, height), title, true});
}

void CGallerySheet::Place(QWidget& control, int width, const QString& caption, int slot) {
    control.setParent(this);
    // Centred in its slot: a 30-wide control in a 140 slot starts (140 − 30) / 2 = 55 pixels in.
    control.setGeometry(nextX_ + (slot - width) / 2, rowTop_, width, rowHeight_);
    control.show();
    if (!caption.isEmpty()) {
        // The caption box reaches 10 pixels past each side of the slot, so a long caption may run
        // into the gap.
        texts_.push_back({QRect(nextX_ - 10, rowTop_ + rowHeight_ + 2, slot + 20, kCaptionHeight),
                          caption, false});
    }
    nextX_ += slot + kGap;
}

void CGallerySheet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(rect(), QColor(246, 247, 249));
    painter.setPen(QColor(40, 48, 60));
    painter.setFont(TitleFont(20, true));
    painter.drawText(QRect(kMargin, 12, width() - 2 * kMargin, 32), Qt::AlignVCenter, title_);
    for (const CText& text : texts_) {
        painter.setFont(TitleFont(text.title ? 14 : 12, false));
        painter.setPen(text.title ? QColor(57, 69, 101) : QColor(120, 126, 136));
        painter.drawText(text.place,
                         text.title ? Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap
                                    : Qt::AlignHCenter | Qt::AlignTop,
                         text.text);
    }
}

QImage CGallerySheet::Render() {
    // Grabs the sheet with its child controls; separate windows such as popups are not in the
    // image.
    return grab().toImage();
}

void DriveState(quorvel::CMyBt& button, int state) {
    const QPointF inside(button.width() / 2.0, button.height() / 2.0);
    // The normal state sends nothing; hover moves the pointer to the centre, and pressed adds a
    // press with no release, so the button stays held.
    if (state == quorvel::CMyBt::kHover || state == quorvel::CMyBt::kPressed) {
        QMouseEvent move(QEvent::MouseMove, inside, button.mapToGlobal(inside), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&button, &move);
    }
    if (state == quorvel::CMyBt::kPressed) {
        QMouseEvent press(QEvent::MouseButtonPress, inside, button.mapToGlobal(inside),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&button, &press);
    }
    if (state == quorvel::CMyBt::kDisabled) button.Enable(false);
}

bool SaveImage(const QImage& image, const QString& folder, const QString& name) {
    const QString path = QDir(folder).filePath(name);
    // QImage::save picks the format from the file name's extension; on failure the path goes to
    // standard error.
    if (image.save(path)) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}
