#include "platform/serial_port.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/clock.h"
#include "platform/port_users.h"

namespace quorvel {

namespace {

speed_t SpeedConstant(unsigned baudRate) {
    switch (baudRate) {
        case 1200:
            return B1200;
        case 2400:
            return B2400;
        case 4800:
            return B4800;
        case 19200:
            return B19200;
        case 38400:
            return B38400;
        case 57600:
            return B57600;
        case 115200:
            return B115200;
        default:
            return B9600;
    }
}

// Waits until fd is ready for `events` or the deadline passes. 1 ready, 0 time-out,
// -1 the device hung up or reported an error.
int WaitReady(int fd, short events, int64_t deadlineMs) {
    for (;;) {
        const int64_t left = deadlineMs - MonotonicMs();
        if (left <= 0) return 0;
        pollfd p{fd, events, 0};
        const int rc = poll(&p, 1, static_cast<int>(left));
        if (rc < 0 && errno == EINTR) continue;
        if (rc < 0) return -1;
        if (rc == 0) return 0;
        if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) return -1;
        return 1;
    }
}

SerialStatus StatusOfError(int error) {
    return IsDeviceGoneError(error) ? SerialStatus::kGone : SerialStatus::kFailed;
}

}  // namespace

bool IsDeviceGoneError(int error) {
    return error == EIO || error == ENXIO || error == ENODEV;
}

int CSerialPort::Open(const std::string& devicePath) {
    Close();
    if (IsHeldByAnotherProcess(devicePath)) return EBUSY;
    const int fd = open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = 0;
    if (!isatty(fd)) {
        error = ENOTTY;
    } else if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error = errno == EWOULDBLOCK ? EBUSY : errno;
    }
    if (error != 0) {
        close(fd);
        return error;
    }
    ioctl(fd, TIOCEXCL);  // others may not open it while we have it
    fd_ = fd;
    return 0;
}

void CSerialPort::Close() {
    if (fd_ < 0) return;
    ioctl(fd_, TIOCNXCL);  // a device that stays open elsewhere must not stay exclusive
    close(fd_);
    fd_ = -1;
    wakeThreshold_ = -1;
}

int CSerialPort::ReadSettings(termios* out) const {
    if (fd_ < 0) return EBADF;
    return tcgetattr(fd_, out) == 0 ? 0 : errno;
}

int CSerialPort::ApplySettings(const termios& settings) {
    if (fd_ < 0) return EBADF;
    wakeThreshold_ = -1;
    return tcsetattr(fd_, TCSANOW, &settings) == 0 ? 0 : errno;
}

// In raw mode poll() reports input only once VMIN bytes are queued, so a reply wakes the
// reader once instead of once per byte. Non-blocking reads still return what is there.
void CSerialPort::SetWakeThreshold(size_t bytes) {
    const int wanted = static_cast<int>(bytes > 255 ? 255 : (bytes < 1 ? 1 : bytes));
    if (wanted == wakeThreshold_) return;
    termios settings{};
    if (tcgetattr(fd_, &settings) != 0) return;
    settings.c_cc[VMIN] = static_cast<cc_t>(wanted);
    if (tcsetattr(fd_, TCSANOW, &settings) == 0) wakeThreshold_ = wanted;
}

termios CSerialPort::RawSettings(termios base, unsigned baudRate) {
    cfmakeraw(&base);
    base.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | PARENB | CRTSCTS | CSIZE);
    base.c_cflag |= CS8 | CLOCAL | CREAD;
    base.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK);
    // With O_NONBLOCK and VMIN 1 an empty queue reads as EAGAIN and only a hang-up as 0.
    base.c_cc[VMIN] = 1;
    base.c_cc[VTIME] = 0;
    cfsetispeed(&base, SpeedConstant(baudRate));
    cfsetospeed(&base, SpeedConstant(baudRate));
    return base;
}

void CSerialPort::ClearModemLines() {
    if (fd_ < 0) return;
    int lines = TIOCM_DTR | TIOCM_RTS;
    ioctl(fd_, TIOCMBIC, &lines);  // pseudo-terminals have no modem lines; that is fine
}

void CSerialPort::AskLowLatency() {
    serial_struct serial{};
    if (fd_ < 0 || ioctl(fd_, TIOCGSERIAL, &serial) != 0) return;
    serial.flags |= ASYNC_LOW_LATENCY;
    ioctl(fd_, TIOCSSERIAL, &serial);
}

void CSerialPort::Purge(bool input, bool output) {
    if (fd_ < 0 || (!input && !output)) return;
    tcflush(fd_, input && output ? TCIOFLUSH : (input ? TCIFLUSH : TCOFLUSH));
}

int CSerialPort::InputCount() const {
    int count = 0;
    return fd_ >= 0 && ioctl(fd_, FIONREAD, &count) == 0 ? count : -1;
}

int CSerialPort::OutputCount() const {
    int count = 0;
    return fd_ >= 0 && ioctl(fd_, TIOCOUTQ, &count) == 0 ? count : -1;
}

SerialStatus CSerialPort::Write(const uint8_t* data, size_t len, int timeoutMs) {
    if (fd_ < 0) return SerialStatus::kFailed;
    const int64_t deadline = MonotonicMs() + timeoutMs;
    size_t done = 0;
    while (done < len) {
        const ssize_t rc = write(fd_, data + done, len - done);
        if (rc > 0) {
            done += static_cast<size_t>(rc);
            continue;
        }
        if (rc < 0 && errno == EINTR) continue;
        if (rc < 0 && errno != EAGAIN) {
            // Refused at the start is a refusal; a failure part-way is an unfinished write.
            return done == 0 ? StatusOfError(errno) : SerialStatus::kNotCompleted;
        }
        if (WaitReady(fd_, POLLOUT, deadline) != 1) return SerialStatus::kNotCompleted;
    }
    return SerialStatus::kDone;
}

SerialStatus CSerialPort::Read(uint8_t* buffer, size_t n, int timeoutMs, size_t* got) {
    *got = 0;
    if (fd_ < 0) return SerialStatus::kFailed;
    const int64_t deadline = MonotonicMs() + timeoutMs;
    while (*got < n) {
        const ssize_t rc = read(fd_, buffer + *got, n - *got);
        if (rc > 0) {
            *got += static_cast<size_t>(rc);
            continue;
        }
        if (rc == 0) return SerialStatus::kGone;  // hang-up
        if (errno == EINTR) continue;
        if (errno != EAGAIN) return StatusOfError(errno);
        SetWakeThreshold(n - *got);
        const int ready = WaitReady(fd_, POLLIN, deadline);
        if (ready == 0) return SerialStatus::kNotCompleted;
        if (ready < 0) return SerialStatus::kGone;
    }
    return SerialStatus::kDone;
}

}  // namespace quorvel
