#include "widgets/my_base_dlg.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>

#include "widgets/ui_scale.h"

namespace quorvel {

namespace {

Qt::WindowFlags FlagsOf(CMyBaseDlg::Kind kind) {
    return kind == CMyBaseDlg::Kind::ChildPage ? Qt::Widget : Qt::Dialog;
}

}  // namespace

CMyBaseDlg::CMyBaseDlg(Kind kind, QWidget* parent)
    : CMessageWindow<QDialog>(parent, FlagsOf(kind)), kind_(kind) {
    // QDialog turns a widget without a window type into a dialog window of its own; a page
    // must stay inside its parent.
    if (kind == Kind::ChildPage) setWindowFlags(Qt::Widget);
    // The background covers every pixel: nothing behind the dialog is painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CMyBaseDlg::InvalidateBackground() {
    background_.Invalidate();
    update();
}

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
    // Captions are drawn where the layout puts them.
    background_.Invalidate();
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

CMyBaseDlg::CLookKey CMyBaseDlg::LookKey() const {
    return {backgroundColor, frameColor,  frameWidth, captionHeight, captionFlag,
            Font(),          TextColor(), g_ScaleX,   g_ScaleY};
}

void CMyBaseDlg::DrawBase(QPainter& painter) {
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
}

void CMyBaseDlg::paintEvent(QPaintEvent* event) {
    const CLookKey key = LookKey();
    if (key != drawnWith_) {
        drawnWith_ = key;
        background_.Invalidate();
    }
    // The whole area asked for, under the children too: a transparent child shows what
    // the dialog drew there.
    background_.Paint(this, event->region(), [this](QPainter& painter) { DrawBase(painter); });
}

void CMyBaseDlg::keyPressEvent(QKeyEvent* event) {
    // A page inside another window neither closes nor hides on Escape; its window decides.
    if (kind_ == Kind::ChildPage) {
        QWidget::keyPressEvent(event);
        return;
    }
    QDialog::keyPressEvent(event);
}

void CMyBaseDlg::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::FontChange)
        background_.Invalidate();
    QDialog::changeEvent(event);
}

}  // namespace quorvel
