#include "widgets/my_base_dlg.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QRegion>

#include "widgets/offscreen_image.h"
#include "widgets/ui_scale.h"

namespace quorvel {

namespace {

Qt::WindowFlags FlagsOf(CMyBaseDlg::Kind kind) {
    return kind == CMyBaseDlg::Kind::ChildPage ? Qt::Widget : Qt::Dialog;
}

}  // namespace

CMyBaseDlg::CMyBaseDlg(Kind kind, QWidget* parent)
    : CMessageWindow<QDialog>(parent, FlagsOf(kind)), kind_(kind) {}

void CMyBaseDlg::InitDialog() {
    if (initStarted_) return;
    initStarted_ = true;
    PrepareData();
    CreatePages();
    CreateChildren();
    PlaceWindow();
    SetDlgFont();
    StyleChildren();
    initialized_ = true;
    LayoutChildren();
    LoadValues();
    SetTexts();
    ShowChildren();
}

void CMyBaseDlg::SetDlgFont() {
    SetFont(g_FontFace, ScaleXY(18), 400);
    SetTextColor(QColor(86, 86, 86));
}

void CMyBaseDlg::LayoutChildren() {
    SetClientRect(rect());
    ClearExcluded();
    ComputeRegion();
}

void CMyBaseDlg::PlaceChild(QWidget* child, int x, int y, int width, int height) {
    const QRect place = ScaleRect(x, y, width, height);
    child->setGeometry(place);
    AddExcluded(place);
}

void CMyBaseDlg::showEvent(QShowEvent* event) {
    InitDialog();
    QDialog::showEvent(event);
}

void CMyBaseDlg::resizeEvent(QResizeEvent* event) {
    if (initialized_) LayoutChildren();
    QDialog::resizeEvent(event);
}

void CMyBaseDlg::paintEvent(QPaintEvent* event) {
    COffscreenImage buffer(this);
    QPainter& painter = buffer.Painter();
    const int w = width(), h = height(), fw = frameWidth;
    painter.fillRect(rect(), backgroundColor);
    painter.fillRect(QRect(0, 0, w, fw), frameColor);
    painter.fillRect(QRect(w - fw, 0, fw, h), frameColor);
    painter.fillRect(QRect(0, h - fw, w, fw), frameColor);
    painter.fillRect(QRect(0, 0, fw, h), frameColor);
    painter.setFont(Font());
    painter.setPen(TextColor());
    painter.setBackgroundMode(Qt::TransparentMode);
    DrawBackground(painter);
    {
        // Under the children only the plain colour, for children that are transparent.
        QPainter screen(this);
        screen.fillRect(event->rect(), backgroundColor);
    }
    QRegion region;
    for (const QRect& part : PaintRegion())
        region += part;
    buffer.CopyTo(this, region & event->region());
}

void CMyBaseDlg::keyPressEvent(QKeyEvent* event) {
    // A page inside another window neither closes nor hides on Escape; its window decides.
    if (kind_ == Kind::ChildPage) {
        QWidget::keyPressEvent(event);
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace quorvel
