/*
 * Edits an instrument's name and hands the trimmed text to the named callback only when it differs
 * from the name shown. shown_ holds the last name shown, and Escape goes back to it. Enter and
 * losing focus both commit through GiveName.
 */
#include "panels/instrument_name_field.h"

#include <QKeyEvent>

namespace quorvel {

CInstrumentNameField::CInstrumentNameField(QWidget* parent, int id) : CMyEd(parent, id) {
    // Typing is limited to kMaxInstrumentNameChars characters.
    SetMaxChars(kMaxInstrumentNameChars);
}

void CInstrumentNameField::ShowName(const QString& name) {
    shown_ = name;
    SetText(name, true, true);
}

// While a name is being typed, Escape belongs to the field, not to the window's shortcut.
bool CInstrumentNameField::event(QEvent* event) {
    // Escape is claimed only while the text differs from shown_; with nothing changed it still
    // reaches the window's shortcut.
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && FieldText() != shown_) {
        event->accept();
        return true;
    }
    return CMyEd::event(event);
}

void CInstrumentNameField::OnEnterKey() {
    GiveName();
}

void CInstrumentNameField::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        ShowName(shown_);
        return;
    }
    CMyEd::keyPressEvent(event);
}

void CInstrumentNameField::focusOutEvent(QFocusEvent* event) {
    CMyEd::focusOutEvent(event);
    // Focus lost to a popup, such as a context menu, does not commit the name.
    if (event->reason() != Qt::PopupFocusReason) GiveName();
}

void CInstrumentNameField::GiveName() {
    const QString typed = FieldText().trimmed();
    // Trimming comes first, so "  Lab 2 " with "Lab 2" shown gives no call.
    if (typed == shown_) return;
    // The new name is shown before the callback runs, so a focus-out during the callback finds
    // nothing new to give.
    ShowName(typed);
    if (named) named(typed);
}

}  // namespace quorvel
