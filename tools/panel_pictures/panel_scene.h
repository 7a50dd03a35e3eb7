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
    // The program's first step ramps and then waits for its temperature (magnetic only).
    bool holding = false;
    bool alarm = false;  // running, with an alarm waiting (the magnetic panel)
    // Served for remote control on port 50052 (the magnetic panel); locked: a client holds
    // the lock with 4:32 left.
    enum class CRemote { kOff, kServed, kLocked };
    CRemote remote = CRemote::kOff;
};

class CMagCtrlDlg;
class CMagExp;

// Sets the layout scale factors for a screen with a 50-pixel desktop panel at the bottom.
void SetScreen(QSize screen);
// Lets the windows and the workers' messages run for ms milliseconds.
void Settle(int ms);

// Fills the magnetic panel's step list with a three-step program and starts it.
void StartMagProgram(CMagCtrlDlg& panel);
// An hour of combined samples of that program, as its worker would have posted them to
// the controller of exp.
void FeedMagHour(CMagExp& exp);

// The magnetic (overhead) panel on a simulated stirrer, laid out for the screen and grabbed.
QImage ShootMagPanel(const CPanelShot& shot);
QImage ShootOhsPanel(const CPanelShot& shot);

}  // namespace quorvel
