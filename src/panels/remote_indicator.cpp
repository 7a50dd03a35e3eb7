/*
 * Shows how an instrument is served for remote control, read from a source function on each
 * Update. Update stores the reading and repaints. It keeps a one-second ticker running only while
 * a lock with a timeout holds, and raises an accessibility alert when the lock state of a served
 * instrument changes.
 */
#include "panels/remote_indicator.h"

#include <QAccessible>

#include "widgets/lang_text.h"
#include "widgets/text_format.h"

namespace quorvel {

namespace {

constexpr int kServedText = 460;
constexpr int kLockedText = 461;
constexpr int kLockLeftText = 462;
constexpr int kCaptionText = 463;
constexpr int kTickMs = 1000;

QString MinutesAndSeconds(int64_t seconds) {
    // For example, 125 seconds give 2:05, with the seconds padded to two digits.
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

void CRemoteIndicator::Create(QWidget* parent) {
    text_.Create(parent, kTextId);
    text_.hide();
    ticker_.setInterval(kTickMs);
    QObject::connect(&ticker_, &QTimer::timeout, &text_, [this] { Update(); });
}

void CRemoteIndicator::Style() {
    CStLook look;
    look.textFormat = kTextLeft | kTextVCenter;
    look.solidBackground = true;
    look.background = qRgb(0xE6, 0xF0, 0xFA);
    text_.SetLook(look);
    text_.SetTextColor(QColor(0x1F, 0x3B, 0x5C));
}

void CRemoteIndicator::SetSource(std::function<CRemoteShown()> source) {
    source_ = std::move(source);
}

void CRemoteIndicator::Update() {
    const CRemoteShown now = source_ ? source_() : CRemoteShown{};
    // A lock change counts only while the instrument is served; a change while the port is 0
    // raises no alert.
    const bool lockChanged = now.locked != shown_.locked && now.port != 0;
    shown_ = now;
    Show();
    if (shown_.locked && shown_.secondsLeft >= 0) {
        // Restarting an active timer would push back its next tick, so the timer starts only when
        // it is stopped.
        if (!ticker_.isActive()) ticker_.start();
    } else {
        ticker_.stop();
    }
    // The alert comes after Show, so the line already carries the new text.
    if (lockChanged) {
        QAccessibleEvent event(&text_, QAccessible::Alert);
        QAccessible::updateAccessibility(&event);
    }
}

void CRemoteIndicator::Refresh() {
    text_.SetCaption(LangText(kCaptionText));
    Show();
}

void CRemoteIndicator::Show() {
    const bool served = shown_.port != 0;
    QString text;
    if (served) {
        text = LangFormat(kServedText, {shown_.port});
        if (shown_.locked) {
            text += QStringLiteral(" \u00B7 ");
            text += shown_.secondsLeft < 0
                        ? LangText(kLockedText)
                        : LangFormat(kLockLeftText,
                                     {MinutesAndSeconds(shown_.secondsLeft).toStdString()});
        }
    }
    text_.SetText(text);
    // Not before the panel made it its child: a parentless label would open as a window.
    if (text_.parentWidget() != nullptr) text_.setVisible(served);
}

}  // namespace quorvel
