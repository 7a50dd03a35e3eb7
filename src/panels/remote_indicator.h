#pragma once

#include <QTimer>
#include <cstdint>
#include <functional>

#include "widgets/my_st.h"

namespace quorvel {

// How an instrument is served to lab automation, as its panel shows it.
struct CRemoteShown {
    int port = 0;  // 0: not served
    bool locked = false;
    int64_t secondsLeft = -1;  // of the lock; -1: it holds until its client unlocks it
};

// The line of an instrument's panel that says the instrument is served for remote control
// and whether a client holds its lock (with the time the lock has left). Hidden while it is
// not served. A lock taken or given up is told to assistive technology as an alert.
class CRemoteIndicator {
public:
    enum : int { kTextId = 2603 };

    void Create(QWidget* parent);
    void Style();
    // Where the line learns what it shows: asked on Update, and each second while a lock
    // with a timeout holds (no one tells when it falls open).
    void SetSource(std::function<CRemoteShown()> source);
    // Shows what the source says now.
    void Update();
    // After a language switch.
    void Refresh();

    CMySt& Text() { return text_; }

private:
    void Show();

    CMySt text_;
    QTimer ticker_;
    std::function<CRemoteShown()> source_;
    CRemoteShown shown_;
};

}  // namespace quorvel
