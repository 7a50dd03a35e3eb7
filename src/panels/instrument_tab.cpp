/*
 * Paints a status dot on an instrument's tab button and turns a double click or F2 into a rename
 * request; a line edit laid over the tab then edits the name. SetMark stores the mark and
 * repaints, DrawFace paints over the base face, and renameRequested is called only when it is set.
 * CTabNameEditor::Open stores the done callback, copies the tab's font and geometry and takes
 * focus. Enter, Escape and focus loss all end in Finish, which clears the callback before calling
 * it, so only the first of them reports.
 */
#include "panels/instrument_tab.h"

#include <QKeyEvent>
#include <QPainter>

#include "panels/instrument_name_field.h"
#include "widgets/ui_scale.h"

namespace quorvel {

void CInstrumentTab::SetMark(Mark mark, const QString& words) {
    // The description is refreshed even when the mark is unchanged, so new words for the same mark
    // still reach it; only a change of mark repaints.
    if (accessibleDescription() != words) setAccessibleDescription(words);
    if (mark == mark_) return;
    mark_ = mark;
    update();
}

// Running: a green dot; the link lost: a red dot; not connected: a grey ring.
void CInstrumentTab::DrawFace(QPainter& painter) {
    CMyBt::DrawFace(painter);
    if (mark_ == Mark::kIdle) return;
    // The dot is 28% of the tab height, set 30% of the height in from the left and centred
    // vertically; a 40 px tab gets an 11.2 px dot at x 12, y 14.4.
    const qreal d = height() * 0.28;
    const QRectF dot(height() * 0.3, (height() - d) / 2, d, d);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (mark_ == Mark::kNotConnected) {
        // The ring's pen never drops below 1.5 px, and the filled dot's white outline never below
        // 1 px.
        painter.setPen(QPen(QColor(0x9A, 0xA3, 0xAD), std::max(1.5, d / 6)));
        painter.setBrush(Qt::NoBrush);
    } else {
        painter.setPen(QPen(Qt::white, std::max(1.0, d / 10)));
        painter.setBrush(mark_ == Mark::kRunning ? QColor(0x2E, 0xB8, 0x5C)
                                                 : QColor(0xE0, 0x3C, 0x31));
    }
    painter.drawEllipse(dot);
    painter.restore();
}

void CInstrumentTab::mouseDoubleClickEvent(QMouseEvent* event) {
    // With no handler set, the double click keeps the base button's behaviour.
    if (renameRequested) {
        renameRequested();
        return;
    }
    CMyBt::mouseDoubleClickEvent(event);
}

void CInstrumentTab::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F2 && renameRequested) {
        renameRequested();
        return;
    }
    CMyBt::keyPressEvent(event);
}

CTabNameEditor::CTabNameEditor(QWidget* parent) : QLineEdit(parent) {
    // Created hidden and with typing capped at kMaxInstrumentNameChars; only Open shows it.
    setMaxLength(kMaxInstrumentNameChars);
    hide();
}

void CTabNameEditor::Open(const CMyBt& tab, const QString& name,
                          std::function<void(const QString&)> done) {
    // A callback still pending from an earlier Open is replaced without being called.
    done_ = std::move(done);
    setFont(tab.Font());
    // geometry() is relative to the tab's parent, so the editor covers the tab only when it has
    // the same parent.
    setGeometry(tab.geometry());
    setText(name);
    selectAll();
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
}

// Enter and Escape belong to the field while it is open, not to the window's shortcuts.
bool CTabNameEditor::event(QEvent* event) {
    // Accepting the override keeps these keys from the window's shortcuts, so Qt delivers them as
    // key presses to keyPressEvent below.
    if (event->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
            event->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void CTabNameEditor::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Finish(true);
            return;
        case Qt::Key_Escape:
            Finish(false);
            return;
        default:
            QLineEdit::keyPressEvent(event);
    }
}

void CTabNameEditor::focusOutEvent(QFocusEvent* event) {
    // Losing focus keeps the text. If hiding after Enter or Escape moves focus away, this second
    // Finish finds done_ empty and does nothing.
    QLineEdit::focusOutEvent(event);
    Finish(true);
}

void CTabNameEditor::Finish(bool keep) {
    if (!done_) return;
    // The callback is moved out and cleared before hide() and before it runs, so a focus-out
    // caused by hiding, or a callback that reopens the editor, never meets the old one.
    const auto done = std::move(done_);
    done_ = nullptr;
    hide();
    // The trimmed text is passed even when it is empty or unchanged; the callback decides what to
    // do with it.
    if (keep) done(text().trimmed());
}

}  // namespace quorvel
