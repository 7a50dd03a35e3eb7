/*
 * Implements one serial channel: it opens a port by name with raw settings at baudRate, writes and
 * reads frames, and logs every frame to a traffic log. SetPortName only records the name. OpenPort
 * opens the port and notes its stable by-id name, which later reopens try first. A read that finds
 * the device gone and a write that cannot recover both set loss_, and loss_ decides how the next
 * write recovers. The log is guarded by logMutex_, and OpenLog switches it only while holding
 * portLock, the lock that exchanges hold.
 */
#include "device/com_base.h"

#include <algorithm>
#include <filesystem>

#include "device/log_lines.h"
#include "platform/clock.h"
#include "platform/file_places.h"
#include "platform/local_time.h"
#include "platform/program_dir.h"

namespace quorvel {

namespace {

// Resolves symlinks to the real path. Any error, such as a missing path, gives an empty string.
std::string RealPathOf(const std::string& path) {
    std::error_code error;
    const auto real = std::filesystem::canonical(path, error);
    return error ? std::string() : real.string();
}

}  // namespace

// The entry of folder that leads to the same device as devicePath; empty when none does.
std::string StableNameOf(const std::string& devicePath, const std::string& folder) {
    const std::string device = RealPathOf(devicePath);
    std::error_code error;
    // This check is made after resolving, because an empty device would match every entry that
    // cannot be resolved.
    if (device.empty() || folder.empty()) return {};
    // With the error code, a missing or unreadable folder ends the loop at once instead of
    // throwing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        // Returns the link's own full path under folder, not its target.
        if (RealPathOf(entry.path().string()) == device) return entry.path().string();
    }
    return {};
}

// dummyLen is declared before dummyBuf, so it already holds 4 when that many zero bytes are
// allocated.
CComBase::CComBase() : logDir(FilePlaces().logDir), dummyBuf(static_cast<size_t>(dummyLen), 0) {}

CComBase::~CComBase() {
    CloseLog();
    ReleasePort();
}

std::string CComBase::DevicePathOf(const std::string& name) {
    // Example: "ttyUSB0" becomes "/dev/ttyUSB0"; "/dev/ttyS1" and an empty name come back
    // unchanged.
    if (name.empty() || name.front() == '/') return name;
    return "/dev/" + name;
}

int CComBase::SetPortName(const std::string& name) {
    // Only records the names; a port that is already open stays as it is until the next OpenPort.
    portName = name;
    devicePath = DevicePathOf(name);
    return 0;
}

int CComBase::ConfigurePort() {
    if (!port.IsOpen()) return -1;
    termios current{};
    // Returns -1 when the port is closed and -2 when its settings cannot be read. dcb is only
    // stored here; OpenPath applies it.
    if (port.ReadSettings(&current) != 0) return -2;
    dcb = CSerialPort::RawSettings(current, baudRate);
    port.Purge(true, true);
    return 0;
}

int CComBase::OpenPort() {
    // Reopening an open channel closes its log as well.
    if (port.IsOpen()) {
        CloseLog();
        ReleasePort();
    }
    // A deliberate open starts with no loss, so a later failed write gets the paused reopen
    // attempts.
    loss_ = CPortLoss::kNone;
    if (OpenPath(devicePath) != 0) return -2;
    // The stable name is looked up only after a successful open. It is empty when the folder has
    // no link to this device.
    stablePath_ = StableNameOf(devicePath, byIdFolder);
    return 0;
}

int CComBase::OpenPath(const std::string& path) {
    lastOpenError_ = port.Open(path);
    if (lastOpenError_ != 0) return -2;
    // The settings can only be read from an open port. The queues are purged last, after the
    // settings and the line changes.
    ConfigurePort();
    port.ApplySettings(dcb);
    port.ClearModemLines();
    port.AskLowLatency();
    port.Purge(true, true);
    return 0;
}

int CComBase::ReopenPort() {
    // The stable name still leads to the device after it is plugged back in under a new device
    // name. The device path is the fallback.
    if (!stablePath_.empty() && OpenPath(stablePath_) == 0) return 0;
    return OpenPath(devicePath);
}

// A device that went away is closed at once: the old handle would hold its name, and
// the adapter would come back under another one.
void CComBase::ForgetLostDevice(CPortLoss loss) {
    ReleasePort();
    loss_ = loss;
}

int CComBase::ClosePort() {
    CloseLog();
    loss_ = CPortLoss::kNone;
    // Closing a channel that is already closed still closes the log and clears the loss, then
    // returns -1.
    if (!port.IsOpen()) return -1;
    ReleasePort();
    return 0;
}

void CComBase::ReleasePort() {
    port.Purge(true, true);
    port.Close();
}

int CComBase::WriteBytes(const uint8_t* data, int len) {
    // Only the low 16 bits count: a length of 0x10006 writes 6 bytes.
    len &= 0xFFFF;
    if (data == nullptr) {
        LogMessage(WriteFailedLine(3));
        return -3;
    }
    // Let a previous frame leave the wire first; sleep while waiting, never spin.
    const int64_t drainStart = MonotonicMs();
    // The wait is at most kDrainWaitMs (20 s); after that the write goes ahead anyway.
    while (port.OutputCount() > 0 && MonotonicMs() - drainStart < kDrainWaitMs)
        SleepMs(1);
    return WriteWithRecovery(data, len);
}

int CComBase::WriteWithRecovery(const uint8_t* data, int len) {
    const auto size = static_cast<size_t>(len);
    // When the port is closed after a read set kJustGone, status stays kGone, so the recovery
    // below runs.
    SerialStatus status = SerialStatus::kGone;
    if (port.IsOpen()) {
        status = port.Write(data, size, kWriteWaitMs);
    } else if (loss_ == CPortLoss::kAway) {
        // Still away after a full recovery: one attempt at once, so a caller that keeps
        // trying is not held up by the pauses again.
        if (ReopenPort() == 0) status = port.Write(data, size, kWriteWaitMs);
    } else if (loss_ == CPortLoss::kNone) {
        // The port was closed on purpose, so no reopen is tried.
        status = SerialStatus::kFailed;
    }
    // A vanished device (USB adapter pulled) may come back: reopen twice.
    const bool recover = status == SerialStatus::kGone && loss_ != CPortLoss::kAway;
    // At most two reopens, each after a kReopenPauseMs pause, so a lost device costs about 3.2 s
    // of pauses.
    for (int attempt = 0; recover && status == SerialStatus::kGone && attempt < 2; ++attempt) {
        ReleasePort();
        SleepMs(kReopenPauseMs);
        if (ReopenPort() == 0) {
            status = port.Write(data, size, kWriteWaitMs);
            // A write that fails right after a reopen counts as still gone, so the second reopen
            // is still tried.
            if (status == SerialStatus::kFailed) status = SerialStatus::kGone;
        }
    }
    if (status == SerialStatus::kGone) {
        // Each later write then makes only one immediate attempt.
        ForgetLostDevice(CPortLoss::kAway);
    } else if (port.IsOpen()) {
        // Any write on an open port ends the loss state, even a write that failed.
        loss_ = CPortLoss::kNone;
    }
    // The frame is logged as sent whatever the outcome, before any failure line.
    LogSent(len, data);
    switch (status) {
        case SerialStatus::kDone:
            return 0;
        case SerialStatus::kGone:
            LogMessage(WriteFailedLine(1));
            return -1;
        case SerialStatus::kNotCompleted:
            LogMessage(WriteFailedLine(2));
            return -2;
        case SerialStatus::kFailed:
            break;
    }
    LogMessage(WriteFailedLine(3));
    return -3;
}

int CComBase::ReadBytes(int* count, std::vector<uint8_t>* bufOut, int n, int timeoutMs) {
    if (bufOut == nullptr) return -1;
    if (count == nullptr) return -2;
    // n must be 1..kMaxReadBytes; 0 or 5000 gives -1, the same result as a null buffer.
    if (n < 1 || n > kMaxReadBytes) return -1;
    std::vector<uint8_t> data(static_cast<size_t>(n), 0);
    size_t got = 0;
    const SerialStatus status = port.Read(data.data(), data.size(), timeoutMs, &got);
    if (status == SerialStatus::kDone) {
        *bufOut = std::move(data);
        *count = n;
        LogReceived(n, bufOut->data());
        return 0;
    }
    if (status == SerialStatus::kNotCompleted) {
        // Counts the bytes that came plus those still queued. For example, 4 received and 2 queued
        // are reported as 6.
        const int waiting = static_cast<int>(got) + std::max(0, port.InputCount());
        LogMessage(ReadTimeoutLine(timeoutMs, n, waiting));
        return -3;
    }
    // Marks the device as just gone, so the next write reopens it with the paused retries.
    if (status == SerialStatus::kGone) ForgetLostDevice(CPortLoss::kJustGone);
    *bufOut = std::vector<uint8_t>(static_cast<size_t>(n), 0);
    // Logs dummyLen zero bytes as received, which marks the failed read in the traffic log.
    LogReceived(dummyLen, dummyBuf.data());
    LogMessage(ReadFailedLine(n, kReadWaitMs, 0));
    return -6;
}

int CComBase::DrainUntilQuiet(int quietMs, int limitMs) {
    std::vector<uint8_t> drained;
    const int64_t end = MonotonicMs() + limitMs;
    for (int64_t left = limitMs; left > 0 && drained.size() < kMaxReadBytes;
         left = end - MonotonicMs()) {
        uint8_t byte = 0;
        size_t got = 0;
        // Each byte waits for quietMs or the rest of limitMs, whichever is shorter. With 200 and
        // 1000, a read started at 900 ms waits 100 ms; the first empty read ends the drain.
        if (port.Read(&byte, 1, static_cast<int>(std::min<int64_t>(quietMs, left)), &got) !=
            SerialStatus::kDone) {
            break;
        }
        drained.push_back(byte);
    }
    if (!drained.empty()) LogReceived(static_cast<int>(drained.size()), drained.data());
    return static_cast<int>(drained.size());
}

int CComBase::OpenLog(const std::string& name) {
    // A stamped name needs a base name, while a plain log falls back to HandShake.
    if (stampedLog == 1 && name.empty()) return -1;
    const std::string& dir = logDir;
    if (!EnsureDirectory(dir)) return -2;
    // Waits for the exchange lock, so the log is never switched in the middle of an exchange;
    // returns -5 if the lock does not come within lockWaitMs.
    if (!portLock.Wait(lockWaitMs)) return -5;
    CloseLog();
    const std::string path = stampedLog == 0
                                 ? dir + (name.empty() ? "HandShake" : name) + ".log"
                                 : dir + name + "_" + FormatFileStamp(LocalNow()) + ".log";
    int result = 0;
    {
        std::lock_guard lock(logMutex_);
        // Opens in append mode, so a plain-named log keeps the lines of earlier sessions.
        log.open(path, std::ios::out | std::ios::app | std::ios::binary);
        if (log.is_open()) {
            logPath = path;
        } else {
            // -3 for a plain name, -4 for a stamped one.
            result = stampedLog == 0 ? -3 : -4;
        }
    }
    // The lock is released on both outcomes. The previous log is already closed, so a failed open
    // leaves no log open.
    portLock.Set();
    return result;
}

void CComBase::CloseLog() {
    std::lock_guard lock(logMutex_);
    if (log.is_open()) log.close();
    // Cleared even when no log was open, so LogPath is empty whenever no log is open.
    logPath.clear();
}

std::string CComBase::LogPath() const {
    std::lock_guard lock(logMutex_);
    return logPath;
}

void CComBase::WriteLogText(std::string_view text) {
    // The caller must hold logMutex_. Each write is flushed at once.
    log.write(text.data(), static_cast<std::streamsize>(text.size()));
    log.flush();
}

void CComBase::LogMessage(std::string_view text) {
    std::lock_guard lock(logMutex_);
    if (log.is_open()) WriteLogText(text);
}

// -1 for null data, -2 for len below 1, -3 when no log is open. LogReceived returns the same
// codes.
int CComBase::LogSent(int len, const uint8_t* data) {
    if (data == nullptr) return -1;
    if (len < 1) return -2;
    std::lock_guard lock(logMutex_);
    if (!log.is_open()) return -3;
    WriteLogText(SentLine(data, len, LocalNow()));
    return 0;
}

int CComBase::LogReceived(int len, const uint8_t* data) {
    if (data == nullptr) return -1;
    if (len < 1) return -2;
    std::lock_guard lock(logMutex_);
    if (!log.is_open()) return -3;
    WriteLogText(ReceivedLine(data, len, LocalNow()));
    return 0;
}

}  // namespace quorvel
