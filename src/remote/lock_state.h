#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace quorvel::remote {

// Who may drive a server: anyone while it is unlocked, else only calls that bring the
// lock's identifier. A lock with a timeout falls open when no call brought its identifier
// for that long. Called from any thread; times are monotonic milliseconds.
class CLockState {
public:
    enum class CAdmit { kFree, kHolder, kMissing, kWrong };
    static constexpr int kDone = 0;
    static constexpr int kAlreadyLocked = 1;
    static constexpr int kNotLocked = 2;
    static constexpr int kWrongIdentifier = 3;

    // kDone or kAlreadyLocked. timeoutSeconds <= 0: no timeout.
    int Lock(const std::string& identifier, int64_t timeoutSeconds, int64_t nowMs);
    // kDone, kNotLocked or kWrongIdentifier.
    int Unlock(const std::string& identifier, int64_t nowMs);
    bool IsLocked(int64_t nowMs) const;
    // A protected call, with the identifier it brought (null: none). The holder's call
    // restarts the timeout.
    CAdmit Admit(const std::string* identifier, int64_t nowMs);

    // Whether it is held, and for how long yet (-1: no timeout), for a view of it.
    struct CView {
        bool locked = false;
        int64_t msLeft = -1;
    };
    CView View(int64_t nowMs) const;
    // Told after each lock and unlock, on the thread that made it (a gRPC thread): it must
    // hand the news on and return. A lock that falls open by its timeout is not told.
    void SetChangeListener(std::function<void()> changed);

private:
    bool HeldAt(int64_t nowMs) const;
    void TellChanged() const;

    mutable std::mutex mutex_;
    bool locked_ = false;
    std::string identifier_;
    int64_t timeoutMs_ = 0;
    int64_t lastUseMs_ = 0;
    std::function<void()> changed_;
};

}  // namespace quorvel::remote
