#pragma once

#include <QRect>
#include <QRgb>
#include <QWidget>

#include "widgets/font_set.h"
#include "widgets/picture.h"
#include "widgets/text_format.h"

namespace quorvel {

// How a label looks. roundedFill is ARGB, the other colours RGB.
struct CStLook {
    bool singleLine = true;  // adds single-line layout to the text format
    int textFormat = kTextWordBreak | kTextVCenter;
    bool solidBackground = false;
    QRgb background = qRgb(255, 250, 240);
    bool roundedBackground = false;
    QRgb cornerColor = qRgb(9, 128, 162);
    QRgb roundedFill = 0xFF00255E;
    int cornerRadius = 4;
    QRgb missingFrameFill = qRgb(38, 38, 38);  // shown for a state without a frame
    bool keepAspect = true;                    // the picture keeps its shape, centred in its place
};

// The owner-drawn label: background, an optional picture frame chosen by the state, and
// text. Without a background it shows what lies under it. Mouse input passes to the parent.
class CMySt : public QWidget, public CFontSet {
public:
    explicit CMySt(QWidget* parent = nullptr, int id = 0);
    void Create(QWidget* parent, int id);

    // The text is also what assistive technology calls the label, unless it has a caption.
    void SetText(const QString& text);
    const QString& Text() const { return text_; }
    // For a line whose text changes while it is read (a status line): the caption is its
    // accessible name, what it is, and the text its description.
    void SetCaption(const QString& caption);
    // A number the line stands for (a running program's step, of minimum..maximum), which
    // assistive technology reads as its value; maximum below minimum: none.
    struct CNumber {
        double value = 0;
        double minimum = 0;
        double maximum = -1;
        bool Valid() const { return maximum >= minimum; }
    };
    void SetNumber(const CNumber& number) { number_ = number; }
    const CNumber& Number() const { return number_; }
    const CStLook& Look() const { return look_; }
    void SetLook(const CStLook& look);
    // The text layout flags actually used (the look's format plus single line).
    int EffectiveFormat() const;

    // Picture strip, where it is drawn (an empty rectangle: the whole label) and its frames.
    void SetPicture(const QString& path, const QRect& place, int frameCount);
    // The shown frame; -1 or a state beyond the frames shows only a fill.
    void SetState(int state);
    int State() const { return state_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void OnFontChanged() override { update(); }

private:
    void DrawPicture(QPainter& painter);

    QString text_;
    QString caption_;
    CNumber number_;
    CStLook look_;
    CPicture picture_;
    QRect picturePlace_;
    int state_ = 0;
};

}  // namespace quorvel
