#pragma once

#include <QBasicTimer>
#include <QRgb>
#include <QWidget>
#include <array>
#include <cstdint>

#include "widgets/field_text.h"
#include "widgets/font_set.h"
#include "widgets/wheel_notches.h"
#include "widgets/window_message.h"

class QPainter;

namespace quorvel {

// How a field behaves; the numbers go into wParam of its messages.
struct CEdSwitches {
    bool readOnly = false;      // no key or character changes the text, no caret
    bool endOnEnter = false;    // Enter posts 7049
    bool inPlace = false;       // losing the focus posts 7036 and hides the field
    bool notifyTyping = false;  // a change by the operator posts 7053
    bool notifySet = false;     // a change by the program posts 7054
    bool masked = false;        // every character drawn as a dot; no copy or cut
    int endId = 0;              // wParam of 7036
    int notifyId = 1;           // wParam of 7053 and 7054
};

// How a field looks; index 0..3 is the display state. Colours are RGB.
struct CEdLook {
    std::array<QRgb, 4> border{qRgb(0xD0, 0xD3, 0xD9), qRgb(0x8F, 0xC5, 0xA3),
                               qRgb(0x42, 0xA6, 0xBE), qRgb(0xE0, 0xE0, 0xE0)};
    std::array<QRgb, 4> background{qRgb(0xFF, 0xFF, 0xFF), qRgb(0xFF, 0xFF, 0xFF),
                                   qRgb(0xFF, 0xFF, 0xFF), qRgb(0xF5, 0xF5, 0xF5)};
    std::array<QRgb, 4> text{qRgb(0x56, 0x56, 0x56), qRgb(0x56, 0x56, 0x56), qRgb(0x56, 0x56, 0x56),
                             qRgb(0x54, 0x54, 0x54)};
    QRgb selection = qRgb(0xC0, 0xE5, 0xD2);
    QRgb maskDot = qRgb(0x39, 0x45, 0x65);
    int insetLeft = 16;
    int insetRight = 16;
    int caretWidth = 1;
    int caretHeight = 14;
};

// The number settings an owner keeps with a field; the field only stores them.
struct CNumberRecord {
    bool isReal = true;
    double lowerLimit = 0;
    bool lowerEnforced = false;
};

// The owner-drawn single-line input field: it keeps its own text, caret and selection,
// handles the keys and the clipboard, and reports to its owner with window messages.
class CMyEd : public CMessageWindow<QWidget>, public CFontSet {
public:
    enum DisplayState { kNormal = 0, kHover = 1, kFocused = 2, kDisabled = 3 };
    // Each character of a masked field counts this wide.
    static constexpr int kMaskedCharWidth = 9;

    explicit CMyEd(QWidget* parent = nullptr, int id = 0);
    void Create(QWidget* parent, int id);

    // Replaces the text and puts the caret after it; posts 7054 when notifySet is on, the
    // text changed and silent is not set.
    void SetText(const QString& text, bool redraw = true, bool silent = false);
    // The value with two decimals.
    void SetValue(double value);
    // The text as the owner reads it.
    virtual QString ReadText() const { return FieldText(); }
    QString FieldText() const { return text_.Text(); }

    // Caret after the text, shown, and the focus.
    void BeginEdit();
    void SelectAll();
    QString SelectedText() const { return text_.SelectedText(); }
    // -1 before the first character, else the index of the character before the caret.
    int CaretIndex() const { return text_.Caret() - 1; }
    int ScrollOffset() const { return scroll_; }
    int DisplayState() const;

    const CEdSwitches& Switches() const { return switches_; }
    void SetSwitches(const CEdSwitches& switches);
    const CEdLook& Look() const { return look_; }
    void SetLook(const CEdLook& look);
    const CNumberRecord& NumberRecord() const { return number_; }
    void SetNumberRecord(const CNumberRecord& record) { number_ = record; }

    // Where the messages go; by default the parent, when it is a message target.
    void SetMessageTarget(CMessageTarget* target) { target_ = target; }

protected:
    // A field that holds fewer characters (the time field) sets its maximum.
    void SetMaxChars(int maxChars) { text_.SetMaxChars(maxChars); }
    // The form in which a text given by the program is kept.
    virtual QString StoredForm(const QString& text) const { return text; }
    virtual void OnEnterKey();
    virtual bool HasDropDown() const { return false; }
    virtual bool DropDownOnly() const { return false; }
    virtual void ToggleDropDown() {}
    // Pixels at the right edge that the text leaves free for what a field draws there.
    virtual int RightReserve() const { return 0; }
    // Drawn over the field after its text, in the given display state.
    virtual void DrawDecoration(QPainter& /*painter*/, int /*state*/) {}
    // I-beam over a field whose text can be typed, else the arrow.
    void UpdatePointer();
    // Editing ends: 7036 to the owner and hidden, when the field edits in place.
    void EndEditing();
    void PostToOwner(unsigned msg, uintptr_t wParam);

    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void OnFontChanged() override;

private:
    bool Editable() const { return !switches_.readOnly && !DropDownOnly(); }
    int TextAreaWidth() const;
    int BoundaryAtPoint(int x) const;
    void ApplyMeasure();
    void ScrollBy(int pixels);
    void KeepCaretVisible();
    // After an edit by the operator: scroll, repaint, 7053 when the text changed.
    void AfterTyping(bool changed);
    bool HandleControlKey(int key);
    void Copy() const;
    void Paste();
    void RestartCaret();
    QRect CaretRect() const;
    void DrawText(QPainter& painter, QRgb color);

    CFieldText text_;
    CEdSwitches switches_;
    CEdLook look_;
    CNumberRecord number_;
    CMessageTarget* target_ = nullptr;
    int scroll_ = 0;  // pixels of text scrolled out on the left
    bool selecting_ = false;
    bool caretOn_ = false;
    QBasicTimer caretTimer_;
    CWheelNotches wheel_;
};

}  // namespace quorvel
