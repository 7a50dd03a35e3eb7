/*
 * Puts up a frameless, always-on-top splash that holds the busy cursor from construction to
 * destruction, so the override cursor is pushed and popped in pairs. ShowNow centres it on the
 * primary screen and runs the event loop until paintEvent has run once or half a second has
 * passed, so the text is drawn before the caller blocks the thread.
 */
#include "app/startup_notice.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QThread>

#include "widgets/text_format.h"
#include "widgets/ui_scale.h"

namespace quorvel {

namespace {
// Long enough for a window manager to map and expose the window.
constexpr int kShowWaitMs = 500;
}  // namespace

CStartupNotice::CStartupNotice(const QString& text)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      text_(text) {
    setAccessibleName(text);
    setWindowTitle(text);
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(ScaleX(640), ScaleY(120));
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

CStartupNotice::~CStartupNotice() {
    QGuiApplication::restoreOverrideCursor();
}

void CStartupNotice::ShowNow() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect place = rect();
        place.moveCenter(screen->availableGeometry().center());
        move(place.topLeft());
    }
    show();
    raise();
    QElapsedTimer waited;
    waited.start();
    // paintEvent sets painted_; the 5 ms sleep keeps the wait from spinning when no events arrive.
    while (!painted_ && waited.elapsed() < kShowWaitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    // One more full pass handles what was queued by the time the loop ended, whether it ended on a
    // paint or on the timeout.
    QCoreApplication::processEvents();
}

void CStartupNotice::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient gradient(0, 0, width(), 0);
    gradient.setColorAt(0, QColor(0x24, 0x4C, 0x84));
    gradient.setColorAt(1, QColor(0x28, 0x3D, 0x5D));
    painter.fillRect(rect(), gradient);
    QFont font(g_FontFace);
    // The font never drops below 10 pixels, whatever the scale.
    font.setPixelSize(std::max(10, ScaleXY(24)));
    painter.setFont(font);
    painter.setPen(Qt::white);
    DrawFormattedText(painter, rect().adjusted(ScaleX(20), 0, -ScaleX(20), 0), text_,
                      kTextCenter | kTextVCenter | kTextWordBreak);
    painted_ = true;
}

}  // namespace quorvel
