/*
 * Draws an owner-drawn label into an off-screen image in this order: an optional solid or rounded
 * background, then a picture frame picked by the state, then the text, and finally one copy to the
 * screen. The setters store their value and schedule a repaint. SetText and SetCaption also keep
 * the accessible name and description in step, so when a caption is present it is the name and the
 * text is the description.
 */
#include "widgets/my_st.h"

#include <QPainter>

#include "widgets/control_accessible.h"
#include "widgets/offscreen_image.h"
#include "widgets/window_id.h"

namespace quorvel {

CMySt::CMySt(QWidget* parent, int id) {
    // Mouse events go to whatever lies beneath, so the label never takes clicks from its parent.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    InstallControlAccessibility();
    // Without a parent the widget stays unattached until Create is called.
    if (parent != nullptr) Create(parent, id);
}

void CMySt::Create(QWidget* parent, int id) {
    AttachControl(this, parent, id);
}

void CMySt::SetText(const QString& text) {
    text_ = text;
    if (caption_.isEmpty()) {
        setAccessibleName(text);
    } else {
        setAccessibleDescription(text);
    }
    update();
}

void CMySt::SetCaption(const QString& caption) {
    caption_ = caption;
    // There is no repaint here because the caption is only given to assistive technology and is
    // never drawn.
    setAccessibleName(caption.isEmpty() ? text_ : caption);
    setAccessibleDescription(caption.isEmpty() ? QString() : text_);
}

void CMySt::SetLook(const CStLook& look) {
    look_ = look;
    // A label with a background covers its rectangle; one without shows what lies under it.
    setAttribute(Qt::WA_OpaquePaintEvent, look_.solidBackground || look_.roundedBackground);
    update();
}

int CMySt::EffectiveFormat() const {
    // With the default look this is kTextWordBreak | kTextVCenter | kTextSingleLine, and the
    // single-line flag sends DrawFormattedText down its one-line path.
    return look_.textFormat | (look_.singleLine ? kTextSingleLine : 0);
}

void CMySt::SetPicture(const QString& path, const QRect& place, int frameCount) {
    picture_.Set(path, frameCount);
    picturePlace_ = place;
    update();
}

void CMySt::SetState(int state) {
    state_ = state;
    update();
}

void CMySt::DrawPicture(QPainter& painter) {
    // An empty place means the whole label. A state of -1, or one at or past the frame count,
    // paints missingFrameFill instead of a frame.
    const QRect place = picturePlace_.isEmpty() ? rect() : picturePlace_;
    if (state_ < 0 || state_ >= picture_.FrameCount()) {
        painter.fillRect(place, QColor::fromRgb(look_.missingFrameFill));
        return;
    }
    if (look_.keepAspect) {
        picture_.DrawFrameFitted(painter, state_, place);
    } else {
        picture_.DrawFrame(painter, state_, place);
    }
}

void CMySt::paintEvent(QPaintEvent*) {
    COffscreenImage buffer(this);
    QPainter& painter = buffer.Painter();
    if (look_.roundedBackground) {
        // The corner colour fills the whole label first. The rounded fill, which may be
        // translucent, leaves it showing only at the corners.
        painter.fillRect(rect(), QColor::fromRgb(look_.cornerColor));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(look_.roundedFill));
        painter.drawRoundedRect(QRectF(rect()), look_.cornerRadius, look_.cornerRadius);
    } else if (look_.solidBackground) {
        painter.fillRect(rect(), QColor::fromRgb(look_.background));
    }
    if (picture_.IsSet()) DrawPicture(painter);
    painter.setFont(Font());
    painter.setPen(TextColor());
    DrawFormattedText(painter, rect(), text_, EffectiveFormat());
    buffer.CopyTo(this);
}

}  // namespace quorvel
