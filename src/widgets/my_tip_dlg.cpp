/*
 * Runs the program's modal message box. The static entry points hand the form and text to the tip
 * presenter. Run builds a box, executes it modally and returns answer_, which stays kNo when the
 * box closes without a button. Building waits for the first show: InitDialog sizes and centres the
 * window, creates, styles and lays out the children and fits the message, and it lays out again
 * when the message needs more height.
 */
#include "widgets/my_tip_dlg.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "widgets/lang_text.h"
#include "widgets/tip_presenter.h"
#include "widgets/ui_scale.h"

namespace quorvel {

namespace {

constexpr int kMessageFormat = kTextWordBreak | kTextVCenter | kTextNoFullWidthCharBreak;
constexpr int kWrappedFormat = kMessageFormat | kTextEditControl;
constexpr int kTitleTextId = 8;

// Width of the widest line of text in font.
int WidestLine(const QFont& font, const QString& text) {
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    return widest;
}

}  // namespace

CMyTipDlg::CMyTipDlg(QWidget* parent)
    : CMessageWindow<QDialog>(parent, Qt::Dialog | Qt::FramelessWindowHint),
      boxWidth_(ScaleX(600)),
      boxHeight_(ScaleY(300)),
      titleHeight_(ScaleY(50)),
      messageFontHeight_(ScaleXY(20)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int CMyTipDlg::ShowNotice(const QString& text) {
    return TipPresenter().Present(kNotice, text);
}

int CMyTipDlg::AskYesNo(const QString& text) {
    return TipPresenter().Present(kQuestion, text);
}

int CMyTipDlg::ShowError(const QString& text) {
    return TipPresenter().Present(kError, text);
}

int CMyTipDlg::ShowNoticeWithAction(const QString& text, const QString& action) {
    return TipPresenter().PresentWithAction(text, action);
}

int CMyTipDlg::Run(int form, const QString& text, QWidget* parent, const QString& action) {
    CMyTipDlg box(parent);
    box.SetMessage(text);
    box.SetForm(form);
    box.SetAction(action);
    // The message is the box's title too: window lists, screen readers and UI automation
    // see what it says.
    box.setWindowTitle(text);
    box.exec();
    return box.Answer();
}

void CMyTipDlg::InitDialog() {
    // Later shows must not create the children a second time.
    if (initialized_) return;
    initialized_ = true;
    SizeAndCentre();
    first_.Create(this, kIdFirst);
    second_.Create(this, kIdSecond);
    third_.Create(this, kIdThird);
    message_.Create(this, kIdMessage);
    icon_.Create(this, kIdIcon);
    SetFont(g_FontFace, ScaleXY(28), 400);
    SetTextColor(Qt::black);
    StyleButtons();
    StyleMessage();
    LayOut();
    first_.SetText(LangText(form_ == kQuestion ? 3 : 1));
    second_.SetText(LangText(4));
    third_.SetText(action_);
    // FitMessage reads the message label's width, so it must follow LayOut. A non-zero
    // extraHeight_ then needs the window resized and everything below the message moved down.
    FitMessage();
    if (extraHeight_ > 0) {
        SizeAndCentre();
        LayOut();
    }
    message_.show();
    icon_.show();
    first_.show();
    // Only a question shows the second button, and only a notice with an action shows the third.
    second_.setVisible(form_ == kQuestion);
    third_.setVisible(HasAction());
}

void CMyTipDlg::SizeAndCentre() {
    resize(boxWidth_, boxHeight_ + extraHeight_);
    const int radius = ScaleXY(22);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), radius, radius);
    // The mask clips the window to a rounded rectangle of radius ScaleXY(22), the same radius
    // DrawBox strokes.
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
    const QWidget* owner = parentWidget();
    // The box is centred over the owner's top-level window when there is one, and otherwise over
    // the available area of its screen.
    const QRect area =
        owner != nullptr ? owner->window()->frameGeometry() : screen()->availableGeometry();
    move(area.center() - rect().center());
}

void CMyTipDlg::StyleButtons() {
    CBtLook look;
    look.background = qRgb(255, 255, 255);  // the corners blend into the white box
    for (CMyBt* button : {&first_, &second_, &third_}) {
        button->SetFont(g_FontFace, ScaleXY(16), 400);
        button->SetLook(look);
    }
}

void CMyTipDlg::StyleMessage() {
    message_.SetFont(g_FontFace, messageFontHeight_, 400);
    message_.SetTextColor(QColor(57, 69, 101));
    CStLook look;
    look.singleLine = false;
    look.textFormat = kMessageFormat;
    look.solidBackground = true;
    look.background = qRgb(255, 255, 255);
    message_.SetLook(look);
    message_.SetText(text_);
    icon_.SetPicture(IconPath(), QRect(), 1);
}

QString CMyTipDlg::IconPath() const {
    // Notices, and any form other than a question or an error, get the normal icon.
    switch (form_) {
        case kQuestion:
            return PicturePath(QStringLiteral("icon_tipdlg_query.png"));
        case kError:
            return PicturePath(QStringLiteral("icon_tipdlg_error.png"));
        default:
            return PicturePath(QStringLiteral("icon_tipdlg_normal.png"));
    }
}

void CMyTipDlg::LayOut() {
    SetClientRect(rect());
    ClearExcluded();
    icon_.setGeometry(ScaleRect(46, 46, 43, 43));
    // The message label grows by extraHeight_, and the buttons below it move down by the same
    // amount.
    QRect text = ScaleRect(112, 100, 440, 120);
    text.setHeight(text.height() + extraHeight_);
    message_.setGeometry(text);
    AddExcluded(text);
    // A question's yes button moves left to 382 so that the no button fits at 476. Otherwise the
    // single button takes the right-hand place.
    first_.setGeometry(
        ScaleRect(form_ == kQuestion ? 382 : 469, 222, 84, 44).translated(0, extraHeight_));
    second_.setGeometry(ScaleRect(476, 222, 84, 44).translated(0, extraHeight_));
    third_.setGeometry(ScaleRect(329, 222, 130, 44).translated(0, extraHeight_));
    AddExcluded(first_.geometry());
    if (form_ == kQuestion) AddExcluded(second_.geometry());
    if (HasAction()) AddExcluded(third_.geometry());
    ComputeRegion();
}

void CMyTipDlg::FitMessage() {
    const int width = message_.width();
    // The design font is tried first. If its widest line is wider than the label, the font drops
    // one size, and if that still does not fit, the text wraps with breaks allowed inside words.
    if (WidestLine(message_.Font(), text_) > width) {
        message_.SetFont(g_FontFace, ScaleXY(19), 400);
        if (WidestLine(message_.Font(), text_) > width) {
            CStLook look = message_.Look();
            look.textFormat = kWrappedFormat;
            message_.SetLook(look);
        }
    }
    // A message longer than the label makes the box taller rather than lose its end.
    const int needed =
        MeasureFormattedText(message_.Font(), width, text_, message_.EffectiveFormat()).height();
    // room keeps the box within the work area's height. For example, a 120-pixel label whose text
    // needs 180 pixels adds 60, unless room is smaller.
    const int room = std::max(0, g_WorkArea.height() - boxHeight_);
    extraHeight_ = std::clamp(needed - message_.height(), 0, room);
}

void CMyTipDlg::OnCommand(int id) {
    if (id == kIdFirst) {
        // The first button means yes for a question and OK otherwise. The second means no and
        // rejects, which is also what Escape does, so both give kNo.
        answer_ = form_ == kQuestion ? kYes : kOk;
        accept();
    } else if (id == kIdSecond) {
        answer_ = kNo;
        reject();
    } else if (id == kIdThird) {
        answer_ = kAction;
        accept();
    }
}

void CMyTipDlg::showEvent(QShowEvent* event) {
    InitDialog();
    QDialog::showEvent(event);
}

void CMyTipDlg::resizeEvent(QResizeEvent* event) {
    // The background cache is invalidated because the box's size changed.
    background_.Invalidate();
    QDialog::resizeEvent(event);
}

void CMyTipDlg::DrawBox(QPainter& painter) {
    // The border is at least 2 pixels wide: a scale of 1.2 rounds to 1 and so gives 2, while a
    // scale of 2.6 gives 3.
    const qreal pen = std::max(2L, std::lround(g_ScaleXY));
    const qreal radius = g_ScaleXY * 22;
    // The window's mask cuts the corners; what it leaves of them blends into white.
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QPen(QColor::fromRgba(0xFF5F6F7F), pen));
    painter.setBrush(Qt::white);
    // The rectangle is inset by half the pen so that the whole stroke lies inside the window and
    // its mask.
    painter.drawRoundedRect(QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2), radius,
                            radius);
    painter.setFont(Font());
    painter.setPen(TextColor());
    // The title sits beside the icon; a taller band would centre it onto the message
    // label, which hides its lower half.
    DrawFormattedText(painter, ScaleRect(112, 46, 552, 43), LangText(kTitleTextId),
                      kTextVCenter | kTextSingleLine);
}

void CMyTipDlg::paintEvent(QPaintEvent* event) {
    background_.Paint(this, event->region(), [this](QPainter& painter) { DrawBox(painter); });
}

void CMyTipDlg::mousePressEvent(QMouseEvent* event) {
    // Only a left press in the top titleHeight_ pixels starts a drag; every other press goes to
    // QDialog.
    if (event->button() != Qt::LeftButton || event->position().y() >= titleHeight_) {
        QDialog::mousePressEvent(event);
        return;
    }
    // The window system moves the box where it can; otherwise it follows the pointer.
    if (windowHandle() != nullptr && windowHandle()->startSystemMove()) return;
    dragging_ = true;
    // The offset from the pointer to the window's corner keeps the grab point under the pointer
    // while mouseMoveEvent moves the box.
    dragOffset_ = event->globalPosition().toPoint() - pos();
}

void CMyTipDlg::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_ && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - dragOffset_);
        return;
    }
    QDialog::mouseMoveEvent(event);
}

void CMyTipDlg::mouseReleaseEvent(QMouseEvent* event) {
    dragging_ = false;
    QDialog::mouseReleaseEvent(event);
}

}  // namespace quorvel
