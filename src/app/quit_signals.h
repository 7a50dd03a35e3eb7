#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace quorvel {

// Turns SIGTERM and SIGINT into a call on the window thread: the handler only writes a
// byte into a pipe, and the window thread reads it and runs onQuit. The default handlers
// come back when the object goes.
class CQuitSignals : public QObject {
public:
    explicit CQuitSignals(std::function<void()> onQuit);
    ~CQuitSignals() override;
    CQuitSignals(const CQuitSignals&) = delete;
    CQuitSignals& operator=(const CQuitSignals&) = delete;

    bool Installed() const { return notifier_ != nullptr; }

private:
    void Drain();

    std::function<void()> onQuit_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace quorvel
