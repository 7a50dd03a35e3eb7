// Saves the whole screen as a PNG: run it on the display where a window is shown, e.g.
// under xvfb-run next to the station, to look at real windows.
//   screenshot FILE [DELAY_MS]
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fputs("Usage: screenshot FILE [DELAY_MS]\n", stderr);
        return 2;
    }
    if (argc > 2) QThread::msleep(static_cast<unsigned long>(std::atol(argv[2])));
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr || !screen->grabWindow(0).save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "screenshot: could not save %s\n", argv[1]);
        return 1;
    }
    return 0;
}
