/*
 * Implements the axis-limit dialog on CMyBaseDlg: four edit fields for x maximum, x minimum, y
 * maximum and y minimum, plus OK and Cancel, placed from design coordinates that PlaceChild and
 * ScaleRect scale. LoadValues fills the fields from old_ and records the text each one showed;
 * Read compares later text with that record to decide whether a limit really changed. OK reads
 * every field and closes only when both ranges pass RangeValid; otherwise it shows which range is
 * wrong and stays open. Dragging the caption band moves the frameless window.
 */
#include "charts/axis_edit_dlg.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "charts/crv_scale.h"
#include "platform/number_text.h"
#include "widgets/lang_text.h"
#include "widgets/my_tip_dlg.h"
#include "widgets/text_format.h"
#include "widgets/ui_scale.h"

namespace quorvel {

namespace {

constexpr int kTitleText = 150;
constexpr int kXRangeText = 22;
constexpr int kYRangeText = 23;
constexpr QRgb kFieldTextColor = qRgb(0x39, 0x45, 0x65);

// Design rectangles of the labels and fields, in the order of the limits.
struct CPlace {
    int textId;
    int labelX, labelY, fieldX, fieldY;
};
// The order must match the field ids from kIdXMax on: x maximum, x minimum, y maximum, y minimum.
constexpr CPlace kPlaces[] = {
    {152, 340, 50, 340, 80},    // x maximum
    {151, 40, 50, 40, 80},      // x minimum
    {154, 340, 140, 340, 180},  // y maximum
    {153, 40, 140, 40, 180},    // y minimum
};
// Design units shared by every label and field, scaled at layout and at paint.
constexpr int kColumnWidth = 200, kLabelHeight = 30, kFieldHeight = 40;

}  // namespace

CAxisEditDlg::CAxisEditDlg(QWidget* parent) : CMyBaseDlg(Kind::Popup, parent) {
    setWindowFlag(Qt::FramelessWindowHint);
    designWidth = 580;
    designHeight = 320;
    captionHeight = 40;
    captionFlag = 1;
}

// Gives 1 for OK and 2 otherwise, since CAxisEditAbs asks for 1 on OK.
int CAxisEditDlg::DoModal() {
    return exec() == QDialog::Accepted ? 1 : 2;
}

void CAxisEditDlg::CreateChildren() {
    ok_.Create(this, kIdOk);
    cancel_.Create(this, kIdCancel);
    for (int i = 0; i < kLimits; ++i)
        fields_[i].Create(this, kIdXMax + i);
}

void CAxisEditDlg::PlaceWindow() {
    // Scales the frame width in place, never below one pixel.
    frameWidth = std::max(1, ScaleX(frameWidth));
    resize(ScaleX(designWidth), ScaleY(designHeight));
    const QScreen* shown = screen();
    // Centres the dialog on the screen it is on, when it has one.
    if (shown != nullptr) move(shown->availableGeometry().center() - rect().center());
}

void CAxisEditDlg::StyleChildren() {
    for (CMyBt* button : {&ok_, &cancel_}) {
        button->SetFont(g_FontFace, ScaleXY(16), 400);
        CBtLook look = button->Look();
        look.background = backgroundColor.rgb();
        button->SetLook(look);
    }
    for (CMyEd& field : fields_) {
        field.SetFont(g_FontFace, ScaleXY(18), 400);
        CEdLook look = field.Look();
        // Only the first three text colours of the look are replaced.
        std::fill(look.text.begin(), look.text.begin() + 3, kFieldTextColor);
        field.SetLook(look);
    }
}

void CAxisEditDlg::LayoutChildren() {
    SetClientRect(rect());
    ClearExcluded();
    for (int i = 0; i < kLimits; ++i) {
        const CPlace& p = kPlaces[i];
        PlaceChild(&fields_[i], p.fieldX, p.fieldY, kColumnWidth, kFieldHeight);
    }
    PlaceChild(&ok_, 340, 260, 100, 40);
    PlaceChild(&cancel_, 460, 260, 100, 40);
    ComputeRegion();
}

void CAxisEditDlg::LoadValues() {
    for (int i = 0; i < kLimits; ++i) {
        // startText_ keeps the text exactly as shown, so Read can tell an untouched field from an
        // edited one.
        fields_[i].SetValue(old_[i]);
        startText_[i] = fields_[i].ReadText();
        new_[i] = old_[i];
    }
}

void CAxisEditDlg::SetTexts() {
    ok_.SetText(LangText(1));
    cancel_.SetText(LangText(2));
    setWindowTitle(LangText(kTitleText));
    setAccessibleName(LangText(kTitleText));
    for (int i = 0; i < kLimits; ++i)
        fields_[i].setAccessibleName(LangText(kPlaces[i].textId));
    ok_.setAccessibleName(ok_.Text());
    cancel_.setAccessibleName(cancel_.Text());
}

void CAxisEditDlg::ShowChildren() {
    ok_.show();
    cancel_.show();
    for (CMyEd& field : fields_)
        field.show();
}

void CAxisEditDlg::DrawBackground(QPainter& painter) {
    const int fw = frameWidth;
    const QRect band(fw, fw, width() - 2 * fw, ScaleY(captionHeight) - fw);
    QLinearGradient gradient(band.topLeft(), band.topRight());
    gradient.setColorAt(0, QColor::fromRgba(0xFF244C84));
    gradient.setColorAt(1, QColor::fromRgba(0xFF283D5D));
    painter.fillRect(band, gradient);
    painter.setPen(Qt::white);
    DrawFormattedText(painter, band, LangText(kTitleText),
                      kTextCenter | kTextVCenter | kTextSingleLine | kTextEndEllipsis);
    painter.setPen(TextColor());
    for (const CPlace& p : kPlaces) {
        DrawFormattedText(painter, ScaleRect(p.labelX, p.labelY, kColumnWidth, kLabelHeight),
                          LangText(p.textId),
                          kTextLeft | kTextVCenter | kTextSingleLine | kTextEndEllipsis);
    }
}

// A limit counts as changed only when its text differs from what LoadValues showed and the parsed
// number differs from the old limit. E.g. a field that showed 0.1235 for 0.123456 and was left
// alone keeps 0.123456, while typing 0.5 gives 0.5.
void CAxisEditDlg::Read(int limit) {
    const QString text = fields_[limit].ReadText();
    const double value = LeadingDecimal(text.toStdString());
    readText_[limit] = text;
    changed_[limit] = text != startText_[limit] && value != old_[limit];
    // A field left alone keeps the exact limit, not the rounded number it showed.
    new_[limit] = changed_[limit] ? value : old_[limit];
}

int CAxisEditDlg::ReadAll() {
    for (int i = 0; i < kLimits; ++i)
        Read(i);
    return std::any_of(changed_.begin(), changed_.end(), [](bool c) { return c; }) ? 1 : 0;
}

// A range is usable only when both limits are finite, no larger in size than CCrvScale::kLimit,
// and the maximum is strictly above the minimum; e.g. a minimum of 5 and a maximum of 5 fails.
bool CAxisEditDlg::RangeValid(int low, int high) const {
    const auto usable = [](double v) {
        return std::isfinite(v) && std::abs(v) <= CCrvScale::kLimit;
    };
    return usable(new_[low]) && usable(new_[high]) && new_[high] > new_[low];
}

// On failure the dialog stays open behind the error box, which lists the x message, the y message
// or both, each on its own line.
void CAxisEditDlg::Accept() {
    ReadAll();
    const bool xValid = XRangeValid(), yValid = YRangeValid();
    if (xValid && yValid) {
        accept();
        return;
    }
    QString message;
    if (!xValid) message += LangText(kXRangeText) + QLatin1Char('\n');
    if (!yValid) message += LangText(kYRangeText) + QLatin1Char('\n');
    CMyTipDlg::ShowError(message);
}

void CAxisEditDlg::OnCommand(int id) {
    if (id == kIdOk) {
        Accept();
    } else if (id == kIdCancel) {
        reject();
    }
}

void CAxisEditDlg::mousePressEvent(QMouseEvent* event) {
    // Presses other than the left button, or below the caption band, go to the base dialog.
    if (event->button() != Qt::LeftButton || event->position().y() >= ScaleY(captionHeight)) {
        CMyBaseDlg::mousePressEvent(event);
        return;
    }
    // The caption band moves the dialog as a title bar would.
    if (windowHandle() != nullptr && windowHandle()->startSystemMove()) return;
    dragging_ = true;
    dragOffset_ = event->globalPosition().toPoint() - pos();
}

void CAxisEditDlg::mouseMoveEvent(QMouseEvent* event) {
    // The drag follows the mouse only while the left button is held.
    if (dragging_ && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - dragOffset_);
        return;
    }
    CMyBaseDlg::mouseMoveEvent(event);
}

void CAxisEditDlg::mouseReleaseEvent(QMouseEvent* event) {
    // Any release ends a manual drag before the base dialog handles the event.
    dragging_ = false;
    CMyBaseDlg::mouseReleaseEvent(event);
}

}  // namespace quorvel
