#pragma once

#include <termios.h>

#include <cstdint>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "device/com_err_rcd.h"
#include "platform/auto_reset_event.h"
#include "platform/serial_port.h"

namespace quorvel {

// The entry of folder (such as /dev/serial/by-id/) that leads to the same device as
// devicePath; empty when none does.
std::string StableNameOf(const std::string& devicePath, const std::string& folder);

// One serial channel to one instrument: the port with its fixed line settings, the
// access lock that serialises whole exchanges, and the traffic log of every frame.
class CComBase : public CComErrRcd {
public:
    CComBase();
    ~CComBase();
    CComBase(const CComBase&) = delete;
    CComBase& operator=(const CComBase&) = delete;

    int SetPortName(const std::string& name);
    int OpenPort();
    int ClosePort();
    int ConfigurePort();
    int WriteBytes(const uint8_t* data, int len);
    // On success *bufOut holds exactly n bytes; after a failed read it may hold n zeros.
    int ReadBytes(int* count, std::vector<uint8_t>* bufOut, int n, int timeoutMs);
    // Reads and logs whatever arrives until nothing has come for quietMs, for at most
    // limitMs. The number of bytes read.
    int DrainUntilQuiet(int quietMs, int limitMs);
    int OpenLog(const std::string& name);
    int LogSent(int len, const uint8_t* data);
    int LogReceived(int len, const uint8_t* data);
    // Appends a message line as it stands, only while the log is open.
    void LogMessage(std::string_view text);

    bool IsPortOpen() const { return port.IsOpen(); }
    // errno of the last refused OpenPort (0 after a successful one).
    int LastOpenError() const { return lastOpenError_; }
    std::string LogPath() const;
    void PurgeAll() { port.Purge(true, true); }
    // Purges and closes the port but keeps the log open.
    void ReleasePort();
    void PurgeInput() { port.Purge(true, false); }

    // The device path opened for a port name: base names live in /dev.
    static std::string DevicePathOf(const std::string& name);
    // The port's name under byIdFolder found when it was opened (a USB adapter that is
    // pulled and put back may come back under another device name but keeps this one);
    // empty when it has none.
    std::string StablePath() const { return stablePath_; }
    // Where the system lists serial devices by their stable names; tests replace it.
    std::string byIdFolder = "/dev/serial/by-id/";

    static constexpr int kWriteWaitMs = 2000;
    static constexpr int kReadWaitMs = 5000;
    static constexpr int kDrainWaitMs = 20000;
    static constexpr int kReopenPauseMs = 1600;
    static constexpr int kMaxReadBytes = 4096;

private:
    std::string logPath;
    std::ofstream log;
    mutable std::mutex logMutex_;

public:
    CAutoResetEvent portLock{true};
    uint8_t txStart = 0xFE;
    uint8_t rxStart = 0xFD;
    int dummyLen = 4;
    unsigned baudRate = 9600;
    int lockWaitMs = -1;
    std::string portName;
    std::string devicePath;
    int stampedLog = 1;
    // Folder of the traffic logs, with a trailing '/': FilePlaces().logDir unless changed.
    std::string logDir;

private:
    // How the device of a port that was open went away.
    enum class CPortLoss {
        kNone,      // not lost (open, or closed on purpose)
        kJustGone,  // a read found it gone: the next write reopens it as a vanished write does
        kAway,      // reopening failed: each write tries once more at once
    };

    void CloseLog();
    void WriteLogText(std::string_view text);
    int WriteWithRecovery(const uint8_t* data, int len);
    int OpenPath(const std::string& path);
    int ReopenPort();  // by the stable name first, then by the device path
    void ForgetLostDevice(CPortLoss loss);

    CSerialPort port;
    termios dcb{};
    std::vector<uint8_t> dummyBuf;
    int lastOpenError_ = 0;
    std::string stablePath_;
    CPortLoss loss_ = CPortLoss::kNone;
};

}  // namespace quorvel
