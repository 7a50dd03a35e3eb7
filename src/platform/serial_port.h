#pragma once

#include <termios.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace quorvel {

enum class SerialStatus {
    kDone,          // everything asked for was transferred
    kNotCompleted,  // started, but not finished within the time limit
    kGone,          // the device went away (unplugged adapter, closed pseudo-terminal)
    kFailed,        // refused for another reason (port not open, bad handle, ...)
};

// One serial device file, opened exclusively and used without blocking; every wait is a
// poll() with a deadline, so nothing here can hang and nothing spins.
class CSerialPort {
public:
    CSerialPort() = default;
    ~CSerialPort() { Close(); }
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // 0, or the errno value that explains the refusal (EBUSY: another program holds it,
    // EACCES: no permission, ENOENT: no such device, ENOTTY: not a serial device).
    int Open(const std::string& devicePath);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

    int ReadSettings(termios* out) const;  // 0 or errno
    int ApplySettings(const termios& settings);
    // Raw 8N1 at the given speed, no flow control, reads never block.
    static termios RawSettings(termios base, unsigned baudRate);
    void ClearModemLines();  // DTR and RTS off
    void AskLowLatency();    // USB adapters: no 16 ms latency timer

    void Purge(bool input, bool output);
    int InputCount() const;   // bytes waiting to be read, -1 on failure
    int OutputCount() const;  // bytes not yet sent, -1 on failure

    // Writes all len bytes. kDone when they were taken within timeoutMs.
    SerialStatus Write(const uint8_t* data, size_t len, int timeoutMs);
    // Reads exactly n bytes, returning as soon as they are there. *got tells how many came.
    SerialStatus Read(uint8_t* buffer, size_t n, int timeoutMs, size_t* got);

private:
    void SetWakeThreshold(size_t bytes);

    int fd_ = -1;
    int wakeThreshold_ = -1;  // VMIN as last set; -1 unknown
};

// Whether an errno value means that the device itself went away.
bool IsDeviceGoneError(int error);

}  // namespace quorvel
