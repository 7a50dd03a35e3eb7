#pragma once

#include <QString>
#include <algorithm>
#include <functional>
#include <vector>

namespace quorvel {

// The text of a single-line field as a list of characters (a character is what the
// operator sees as one: a base letter with its marks, a surrogate pair) and their pixel
// widths, with the caret and the selection. Positions are boundaries 0..Count().
class CFieldText {
public:
    using Measure = std::function<int(const QString& character)>;

    static constexpr int kDefaultMaxChars = 1024;

    explicit CFieldText(int maxChars = kDefaultMaxChars);

    // How wide a character is drawn; re-measures the text.
    void SetMeasure(Measure measure);
    void SetMaxChars(int maxChars) { maxChars_ = maxChars; }
    int MaxChars() const { return maxChars_; }

    // Replaces the text (cut at the maximum); the caret goes after the last character.
    void SetText(const QString& text);
    QString Text() const;
    int Count() const { return static_cast<int>(chars_.size()); }
    const QString& CharAt(int index) const { return chars_[index]; }
    int WidthAt(int index) const { return widths_[index]; }
    int TotalWidth() const { return XOf(Count()); }
    // Pixel offset of a boundary from the start of the text.
    int XOf(int boundary) const;
    // The boundary nearest to a pixel offset.
    int BoundaryAt(int x) const;

    int Caret() const { return caret_; }
    // Moves the caret and clears the selection.
    void SetCaret(int boundary);
    void MoveLeft() { SetCaret(caret_ - 1); }
    void MoveRight() { SetCaret(caret_ + 1); }

    // The fixed end of the selection.
    int Anchor() const { return anchor_; }
    bool HasSelection() const { return anchor_ != caret_; }
    int SelectionStart() const { return std::min(anchor_, caret_); }
    int SelectionEnd() const { return std::max(anchor_, caret_); }
    QString SelectedText() const;
    // Selects from anchor to caret (the caret ends at the second boundary).
    void Select(int anchor, int caret);
    void SelectAll() { Select(0, Count()); }

    // Editing; each returns true when the text changed. Insert replaces the selection and
    // keeps only as many characters as the maximum leaves room for.
    bool Insert(const QString& text);
    bool DeleteSelection();
    bool DeleteBackward();
    bool DeleteForward();

private:
    int Clamp(int boundary) const;

    std::vector<QString> chars_;
    std::vector<int> widths_;
    Measure measure_;
    int maxChars_;
    int caret_ = 0;
    int anchor_ = 0;
};

// The characters of a text, in order.
std::vector<QString> SplitCharacters(const QString& text);

// Text from outside (the clipboard, a key) made fit for a single-line field: only its
// first line, without control characters or broken surrogates, and no longer than
// maxChars characters could need.
QString CleanInputText(const QString& text, int maxChars);

}  // namespace quorvel
