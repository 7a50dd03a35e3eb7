#pragma once

#include <QPoint>
#include <QRgb>
#include <QWidget>
#include <array>

#include "widgets/focus_cue.h"
#include "widgets/font_set.h"
#include "widgets/picture.h"
#include "widgets/text_format.h"

namespace quorvel {

// How a push button looks. The shape colours are ARGB (alpha in the top byte), the text and
// background colours plain RGB; index 0..3 is the state.
struct CBtLook {
    std::array<QRgb, 4> outline{0xFFDDDDDD, 0xFFDDDDDD, 0xFFDDDDDD, 0xFFDDDDDD};
    std::array<QRgb, 4> fill{0xFFF1F1F1, 0xFFD9DADD, 0xFFD0D1D2, 0xFF8FC5A3};
    std::array<QRgb, 4> fill2{0xFFD8D8D8, 0xFFD1D2D6, 0xFFCACACA, 0xFFD8D8D8};
    std::array<QRgb, 4> text{qRgb(57, 69, 101), qRgb(57, 69, 101), qRgb(57, 69, 101),
                             qRgb(255, 255, 255)};
    QRgb background = qRgb(3, 91, 199);          // behind the rounded shape, anti-aliased mode
    QRgb imageBackground = qRgb(255, 255, 255);  // behind a picture
    bool antiAliased = true;                     // false: plain drawing without smoothing
    bool gradient = false;  // anti-aliased: gradient fill[state] -> fill2[state], no outline
    bool rounded = false;   // plain: rounded rectangle with an inner rectangle
    bool captureBackground = false;  // no background fill: what lies under it shows through
    int textLeft = 0;                // left edge of the text; 0: picture offset plus margins
    int textMarginLeft = 0;
    int textMarginRight = 0;
    bool pressOffset = true;  // the text moves by (1, 1) while pressed
    int textFormat = kTextCenter | kTextVCenter | kTextSingleLine;
};

// The owner-drawn push button: four states drawn from its look or from a picture strip;
// a click, Space or Enter reaches the owner's command handler with the button's id. It
// takes the focus by Tab and by a click, and shows it with a ring when the keyboard brought
// it there.
class CMyBt : public QWidget, public CFontSet {
public:
    enum State { kNormal = 0, kHover = 1, kPressed = 2, kDisabled = 3 };
    enum class Placement { Left, Center, Stretch };

    explicit CMyBt(QWidget* parent = nullptr, int id = 0);
    // Attaches the button to its owner as a hidden child with the id.
    void Create(QWidget* parent, int id);

    // Disabling remembers the state and shows kDisabled; enabling brings the state back.
    void Enable(bool enable, bool redraw = true);
    int State() const { return state_; }
    bool Clicked() const { return clicked_; }
    void ResetClicked() { clicked_ = false; }

    void SetText(const QString& text);
    const QString& Text() const { return text_; }
    const CBtLook& Look() const { return look_; }
    void SetLook(const CBtLook& look);

    // A picture strip of 1..4 frames; an empty path returns to drawing the look.
    void SetPicture(const QString& path, int frameCount);
    void SetPicturePlacement(Placement placement, QPoint offset = QPoint());
    // The frame a state shows in a strip of frameCount frames.
    static int FrameForState(int state, int frameCount);

protected:
    // The face of the button (background and shape, or picture) and its caption.
    virtual void DrawFace(QPainter& painter);
    virtual QString Caption() const { return text_; }
    void DrawCaption(QPainter& painter);
    void FillBackground(QPainter& painter, QRgb color);
    // Whether the face covers every pixel of the button; such a button is painted without
    // its parent behind it.
    virtual bool FillsItsRect() const { return !look_.captureBackground; }
    // Applies FillsItsRect; called when the look changes.
    void UpdateOpaque();

    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void OnFontChanged() override { update(); }

private:
    void SetState(int state);
    // The command, as a click gives it.
    void Activate();
    void DrawPicture(QPainter& painter);
    void DrawPlain(QPainter& painter);
    void DrawSmooth(QPainter& painter);

    int state_ = kNormal;
    int savedState_ = kNormal;
    bool clicked_ = false;
    bool pressed_ = false;      // the left button went down on this button
    bool doubleClick_ = false;  // the press was the second of a double click
    bool spaceDown_ = false;    // Space went down on this button; its release acts
    CFocusCue focusCue_;
    QString text_;
    CBtLook look_;
    CPicture picture_;
    Placement placement_ = Placement::Left;
    QPoint pictureOffset_;
};

// Space or Enter (the keypad's too) without other modifiers: the keys that press a button.
bool IsPressKey(const QKeyEvent& key);

}  // namespace quorvel
