/*
 * Splits text into grapheme clusters and keeps them beside their measured widths, so the caret,
 * the selection and pixel positions work per visible character. Editing inserts into and erases
 * from both vectors at the same index, which keeps them aligned. CleanInputText filters outside
 * text before it reaches Insert.
 */
#include "widgets/field_text.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace quorvel {

namespace {

// A character of a field is rarely longer than this many UTF-16 units; the bound only
// keeps a huge clipboard text from being scanned as a whole.
constexpr qsizetype kUnitsPerChar = 16;

// Covers the C0 controls below U+0020, DEL and the C1 range U+0080..U+009F.
bool IsControl(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code < 0xA0);
}

}  // namespace

std::vector<QString> SplitCharacters(const QString& text) {
    std::vector<QString> chars;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    // toNextBoundary returns -1 after the last boundary, and the end > start test keeps an empty
    // piece out of the list.
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        if (end > start) chars.push_back(text.mid(start, end - start));
        start = end;
    }
    return chars;
}

QString CleanInputText(const QString& text, int maxChars) {
    // A negative maxChars gives a limit of 0 and an empty result; with maxChars 10, at most 160
    // units are read.
    const qsizetype limit = std::min(text.size(), qsizetype(std::max(maxChars, 0)) * kUnitsPerChar);
    QString clean;
    clean.reserve(limit);
    for (qsizetype i = 0; i < limit; ++i) {
        const QChar unit = text[i];
        if (unit == QLatin1Char('\r') || unit == QLatin1Char('\n')) break;
        // A high surrogate is kept only together with the low surrogate that follows it inside the
        // limit; a lone one, or a pair split by the limit, is dropped.
        if (unit.isHighSurrogate()) {
            if (i + 1 < limit && text[i + 1].isLowSurrogate()) {
                clean += unit;
                clean += text[++i];
            }
            continue;
        }
        if (unit.isLowSurrogate() || IsControl(unit.unicode())) continue;
        clean += unit;
    }
    return clean;
}

CFieldText::CFieldText(int maxChars)
    : measure_([](const QString&) { return 0; }), maxChars_(maxChars) {}

void CFieldText::SetMeasure(Measure measure) {
    measure_ = std::move(measure);
    // widths_ has one entry per character, so it is rewritten in place.
    for (size_t i = 0; i < chars_.size(); ++i)
        widths_[i] = measure_(chars_[i]);
}

void CFieldText::SetText(const QString& text) {
    // Cutting the input to maxChars * 16 units first bounds the grapheme scan; the list of
    // characters is then cut to maxChars.
    chars_ = SplitCharacters(text.left(qsizetype(std::max(maxChars_, 0)) * kUnitsPerChar));
    if (Count() > maxChars_) chars_.resize(static_cast<size_t>(std::max(maxChars_, 0)));
    widths_.clear();
    for (const QString& c : chars_)
        widths_.push_back(measure_(c));
    caret_ = anchor_ = Count();
}

QString CFieldText::Text() const {
    QString text;
    for (const QString& c : chars_)
        text += c;
    return text;
}

int CFieldText::XOf(int boundary) const {
    int x = 0;
    // Sums the widths to the left of the boundary; clamping keeps an out-of-range boundary inside
    // widths_.
    for (int i = 0; i < Clamp(boundary); ++i)
        x += widths_[i];
    return x;
}

int CFieldText::BoundaryAt(int x) const {
    int left = 0;
    for (int i = 0; i < Count(); ++i) {
        // A point in a character's left half maps to the boundary before that character. With
        // widths 10 and 12, x 4 gives 0, x 5 gives 1, x 15 gives 1 and x 16 gives 2.
        if (x < left + widths_[i] / 2.0) return i;
        left += widths_[i];
    }
    return Count();
}

int CFieldText::Clamp(int boundary) const {
    return std::clamp(boundary, 0, Count());
}

void CFieldText::SetCaret(int boundary) {
    caret_ = anchor_ = Clamp(boundary);
}

QString CFieldText::SelectedText() const {
    QString text;
    for (int i = SelectionStart(); i < SelectionEnd(); ++i)
        text += chars_[i];
    return text;
}

void CFieldText::Select(int anchor, int caret) {
    anchor_ = Clamp(anchor);
    caret_ = Clamp(caret);
}

bool CFieldText::Insert(const QString& text) {
    // The selection is deleted first, so its characters free room for the new ones and the caret
    // sits at its start.
    bool changed = DeleteSelection();
    std::vector<QString> added = SplitCharacters(text);
    // The room is counted after that deletion: with a maximum of 5, 4 characters and no selection,
    // only the first character of "abc" is kept.
    const int room = std::max(0, maxChars_ - Count());
    if (static_cast<int>(added.size()) > room) added.resize(static_cast<size_t>(room));
    // Returns changed rather than false, because a deleted selection with nothing to insert still
    // changed the text.
    if (added.empty()) return changed;
    std::vector<int> widths;
    for (const QString& c : added)
        widths.push_back(measure_(c));
    chars_.insert(chars_.begin() + caret_, added.begin(), added.end());
    widths_.insert(widths_.begin() + caret_, widths.begin(), widths.end());
    // SetCaret clears the selection and places the caret after the inserted characters.
    SetCaret(caret_ + static_cast<int>(added.size()));
    return true;
}

bool CFieldText::DeleteSelection() {
    if (!HasSelection()) return false;
    const int start = SelectionStart(), end = SelectionEnd();
    chars_.erase(chars_.begin() + start, chars_.begin() + end);
    widths_.erase(widths_.begin() + start, widths_.begin() + end);
    SetCaret(start);
    return true;
}

bool CFieldText::DeleteBackward() {
    if (HasSelection()) return DeleteSelection();
    if (caret_ == 0) return false;
    // Selecting the one character before the caret reuses DeleteSelection, which erases from both
    // vectors.
    Select(caret_ - 1, caret_);
    return DeleteSelection();
}

bool CFieldText::DeleteForward() {
    if (HasSelection()) return DeleteSelection();
    if (caret_ == Count()) return false;
    Select(caret_, caret_ + 1);
    return DeleteSelection();
}

}  // namespace quorvel
