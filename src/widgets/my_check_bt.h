#pragma once

#include <QRgb>
#include <QWidget>

#include "widgets/focus_cue.h"
#include "widgets/font_set.h"
#include "widgets/picture.h"
#include "widgets/text_format.h"

namespace quorvel {

// How a check button looks. Fills and text colours are RGB; pictureFill is ARGB.
struct CCheckLook {
    QRgb uncheckedFill = qRgb(176, 196, 222);
    QRgb checkedFill = qRgb(95, 158, 160);
    QRgb uncheckedText = qRgb(0, 0, 0);
    QRgb checkedText = qRgb(255, 255, 255);
    bool pictureMode = false;       // a picture frame instead of a fill
    QRgb pictureFill = 0x1DFFFFFF;  // translucent wash under the picture frame
    int pictureBoxWidth = 0;        // width kept free for the picture left of the text
    int textLeftOffset = 2;
    int rightMargin = 0;
    bool roundIndicator = false;  // an ellipse over the button instead of a rectangle
    int textFormat = kTextVCenter | kTextSingleLine;
    int checkedFrameIndex = 2;  // the checked frame of a three-frame strip
};

// The owner-drawn check button: a click, Space or Enter flips `checked` (unless read-only or
// automatic toggling is off) and reaches the owner's command handler.
class CMyCheckBt : public QWidget, public CFontSetCkbt {
public:
    explicit CMyCheckBt(QWidget* parent = nullptr, int id = 0);
    void Create(QWidget* parent, int id);

    bool Checked() const { return checked_; }
    void SetChecked(bool checked, bool redraw = true);
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool ReadOnly() const { return readOnly_; }
    void SetAutoToggle(bool on) { noAutoToggle_ = !on; }

    void SetText(const QString& text);
    const QString& Text() const { return text_; }
    const CCheckLook& Look() const { return look_; }
    void SetLook(const CCheckLook& look);
    // A strip of frameCount frames; below 1 nothing is drawn in picture mode.
    void SetPicture(const QString& path, int frameCount);

    // The frame shown for (checked, enabled) in a strip of frameCount frames: two frames
    // unchecked, checked; three unchecked, unchecked disabled, checked (at the checked
    // frame index); four unchecked, checked, unchecked disabled, checked disabled.
    static int FrameFor(bool checked, bool enabled, int frameCount, int checkedFrameIndex);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void OnFontChanged() override { update(); }

private:
    void DrawIndicator(QPainter& painter);
    void Toggle();

    bool checked_ = false;
    bool readOnly_ = false;
    bool noAutoToggle_ = false;
    bool pressed_ = false;
    QString text_;
    CCheckLook look_;
    CPicture picture_;
    int frameCount_ = 2;
    CFocusCue focusCue_;
};

}  // namespace quorvel
