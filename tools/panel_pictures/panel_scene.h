#pragma once

#include <QImage>
#include <QSize>

namespace quorvel {

// How a panel is photographed: the screen it is laid out for, its pixel ratio, and
// whether a program runs with an hour of curves behind it.
struct CPanelShot {
    QSize screen;
    double pixelRatio = 1.0;
    bool running = false;
};

// The magnetic (overhead) panel on a simulated stirrer, laid out for the screen and grabbed.
QImage ShootMagPanel(const CPanelShot& shot);
QImage ShootOhsPanel(const CPanelShot& shot);

}  // namespace quorvel
