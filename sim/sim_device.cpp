/*
 * Serves one simulated instrument on a pseudo-terminal from a worker thread. Start picks the port
 * path (a fresh temp directory unless a link path is given), creates the wake eventfd, opens the
 * pty and launches Run. Run feeds the bytes it reads to the parser and handles each complete
 * request. Handling logs the request, takes the faults queued for its code, asks the instrument to
 * answer at scaled time, alters the reply, waits out pacing and delays, then logs and writes it.
 * Vanish and Stop come from other threads and reach the worker through flags and the eventfd.
 */
#include "sim_device.h"

#include <poll.h>
#include <stdlib.h>
#include <sys/eventfd.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace quorvel::sim {

namespace {

// The monotonic clock keeps delays and elapsed time unaffected by wall-clock changes.
int64_t NowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

constexpr int64_t kMsNs = 1000000;
constexpr int kIdlePollMs = 100;
// While nobody holds the port, the master keeps reporting a hang-up, so the loop sleeps this long
// between polls instead of spinning.
constexpr int64_t kNobodyThereNs = 5 * kMsNs;

void ApplyFault(const CFault& fault, std::vector<uint8_t>* reply) {
    switch (fault.kind) {
        // Only the last byte is spoiled and the checksum is not recomputed. Echo and NAK faults
        // recompute it, so only their one byte is wrong.
        case FaultKind::kBadChecksum:
            reply->back() ^= 0x5A;
            break;
        case FaultKind::kWrongEcho:
            (*reply)[1] ^= 0x01;
            FixChecksum(reply);
            break;
        case FaultKind::kNak:
            (*reply)[2] = static_cast<uint8_t>(fault.param == 0 ? 1 : fault.param);
            FixChecksum(reply);
            break;
        case FaultKind::kCutShort: {
            // Param 0 drops just the last byte. A larger count keeps that many, so 4 on an 11-byte
            // reply keeps 4, and a count past the end keeps everything.
            const size_t keep =
                fault.param == 0 ? reply->size() - 1 : static_cast<size_t>(fault.param);
            reply->resize(std::min(keep, reply->size()));
            break;
        }
        case FaultKind::kGarbage: {
            // At least one byte, filled with the fixed pattern 0x37, 0x6E, 0xA5, … and placed
            // before the reply.
            std::vector<uint8_t> noise(static_cast<size_t>(std::max(fault.param, 1)), 0x00);
            for (size_t i = 0; i < noise.size(); ++i)
                noise[i] = static_cast<uint8_t>(0x37 * (i + 1));
            reply->insert(reply->begin(), noise.begin(), noise.end());
            break;
        }
        case FaultKind::kOverLong:
            reply->insert(reply->end(), static_cast<size_t>(std::max(fault.param, 1)), 0xEE);
            break;
        default:
            break;
    }
}

}  // namespace

CSimDevice::CSimDevice(std::unique_ptr<CSimInstrument> instrument, CSimOptions options)
    : instrument_(std::move(instrument)), options_(std::move(options)) {}

CSimDevice::~CSimDevice() {
    Stop();
    if (!tempDir_.empty()) rmdir(tempDir_.c_str());
}

int CSimDevice::Start() {
    // Calling Start again while the thread runs does nothing and reports success.
    if (thread_.joinable()) return 0;
    portPath_ = options_.linkPath;
    if (portPath_.empty()) {
        char pattern[] = "/tmp/quorvel-sim-XXXXXX";
        // Failures are returned as errno values for the caller to print.
        if (mkdtemp(pattern) == nullptr) return errno;
        tempDir_ = pattern;
        portPath_ = tempDir_ + "/ttySIM0";
    }
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd_ < 0) return errno;
    const int rc = pty_.Open(portPath_);
    if (rc != 0) return rc;
    present_ = true;
    startNs_ = NowNs();
    stop_ = false;
    thread_ = std::thread([this] { Run(); });
    return 0;
}

void CSimDevice::Stop() {
    // stop_ is set before the wake, so the woken thread sees it. A second call finds no thread to
    // join and wakeFd_ already at -1.
    stop_ = true;
    Wake();
    if (thread_.joinable()) thread_.join();
    pty_.Close();
    present_ = false;
    if (wakeFd_ >= 0) close(wakeFd_);
    wakeFd_ = -1;
}

void CSimDevice::Vanish(int backAfterMs, const std::string& backAt) {
    {
        std::lock_guard lock(controlMutex_);
        // Only records the request; the worker closes the port at its next turn, so the pty is
        // never closed under a running read. A negative backAfterMs means the port stays away
        // until Stop.
        vanishPending_ = true;
        vanishBackMs_ = backAfterMs;
        vanishBackAt_ = backAt;
    }
    Wake();
}

void CSimDevice::Wake() {
    if (wakeFd_ >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t rc = write(wakeFd_, &one, sizeof one);
    }
}

double CSimDevice::ElapsedMs() const {
    return static_cast<double>(NowNs() - startNs_) / 1e6;
}

// Runs on the worker thread. Resetting the parser drops any half-received request. A request to
// return after 500 ms gives a deadline 500 ms from now, and -1 means never.
void CSimDevice::TakeVanishRequest(int64_t* backAtNs) {
    std::lock_guard lock(controlMutex_);
    if (!vanishPending_) return;
    vanishPending_ = false;
    pty_.Close();
    parser_.Reset();
    present_ = false;
    if (!vanishBackAt_.empty()) portPath_ = vanishBackAt_;
    *backAtNs = vanishBackMs_ < 0 ? -1 : NowNs() + vanishBackMs_ * kMsNs;
}

// After the deadline it retries the open about every 10 ms until one succeeds. Draining the
// eventfd keeps a Stop or a new Vanish able to cut the wait short.
void CSimDevice::WaitWhileAway(int64_t backAtNs) {
    while (!stop_ && !present_) {
        if (backAtNs >= 0 && NowNs() >= backAtNs) {
            present_ = pty_.Open(portPath_) == 0;
            if (present_) return;
        }
        pollfd p{wakeFd_, POLLIN, 0};
        poll(&p, 1, 10);
        uint64_t drained = 0;
        [[maybe_unused]] const ssize_t rc = read(wakeFd_, &drained, sizeof drained);
    }
}

void CSimDevice::Run() {
    uint8_t buffer[256];
    while (!stop_) {
        int64_t backAtNs = -1;
        TakeVanishRequest(&backAtNs);
        if (!present_) {
            WaitWhileAway(backAtNs);
            continue;
        }
        pollfd fds[2] = {{pty_.MasterFd(), POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        // A timeout or error loops back, so stop and vanish requests are checked at least every
        // 100 ms.
        if (poll(fds, 2, kIdlePollMs) <= 0) continue;
        if (fds[1].revents & POLLIN) {
            uint64_t drained = 0;
            [[maybe_unused]] const ssize_t rc = read(wakeFd_, &drained, sizeof drained);
        }
        if (!(fds[0].revents & POLLIN)) {
            // Nobody has the port open: the master reports a hang-up until someone does.
            if (fds[0].revents & POLLHUP) SleepUntilNs(NowNs() + kNobodyThereNs);
            continue;
        }
        const ssize_t got = read(pty_.MasterFd(), buffer, sizeof buffer);
        if (got <= 0) continue;
        parser_.Feed(buffer, static_cast<size_t>(got));
        CRequest request;
        // One read can hold several requests or only part of one; the parser keeps the remainder
        // for the next read.
        while (!stop_ && parser_.Next(&request))
            Handle(request);
    }
}

void CSimDevice::Handle(const CRequest& request) {
    // The arrival time is taken first, so the time spent answering counts toward the pacing wait
    // rather than adding to it.
    const int64_t arrivedNs = NowNs();
    transcript_.Add(ElapsedMs(), true, request.bytes);
    const std::vector<CFault> faults = faults_.Take(request.code);
    const auto has = [&faults](FaultKind kind) {
        return std::any_of(faults.begin(), faults.end(),
                           [kind](const CFault& f) { return f.kind == kind; });
    };
    // A dropped request is still logged, but the instrument is never asked, so its state does not
    // change.
    if (has(FaultKind::kNoReply)) return;
    // Simulated time is elapsed real time times the scale: 10 s at scale 60 is 600 s.
    const double simSeconds = ElapsedMs() / 1000.0 * options_.timeScale;
    auto reply = instrument_->Answer(request, simSeconds);
    if (!reply) return;
    int delayMs = 0, splitGapMs = -1;
    // Delay faults add up, while for split faults the last one's gap wins.
    for (const CFault& fault : faults) {
        ApplyFault(fault, &*reply);
        if (fault.kind == FaultKind::kDelay) delayMs += fault.param;
        if (fault.kind == FaultKind::kSplit) splitGapMs = fault.param;
    }
    // On a real line the request itself took six byte times to arrive.
    const int64_t requestWireNs = options_.pace ? static_cast<int64_t>(6 * kByteMs * kMsNs) : 0;
    // If a stop or vanish arrives during the wait, the reply is dropped unsent.
    if (!SleepUntilNs(arrivedNs + requestWireNs + delayMs * kMsNs)) return;
    // Noted before it goes out, so whoever has the reply finds it in the transcript.
    transcript_.Add(ElapsedMs(), false, *reply);
    Send(*reply, splitGapMs);
    lastReplyEndNs_ = NowNs();
}

void CSimDevice::Send(const std::vector<uint8_t>& bytes, int splitGapMs) {
    // A split sends the first half, waits the gap, then sends the rest: 11 bytes go as 5 and 6.
    const size_t half = splitGapMs >= 0 ? bytes.size() / 2 : bytes.size();
    int64_t next = NowNs();
    size_t i = 0;
    while (i < bytes.size()) {
        if (i == half) next += splitGapMs * kMsNs;
        if (options_.pace) next += static_cast<int64_t>(kByteMs * kMsNs);
        if (!SleepUntilNs(next)) return;
        // Paced output writes one byte per step, kByteMs apart, while unpaced output writes each
        // half in one go.
        const size_t end = options_.pace ? i + 1 : (i < half ? half : bytes.size());
        WriteAll(&bytes[i], end - i);
        i = end;
    }
}

void CSimDevice::WriteAll(const uint8_t* bytes, size_t len) {
    size_t done = 0;
    // Partial writes continue from where they stopped. EAGAIN waits up to 10 ms for room, EINTR
    // retries, and any other error abandons the rest of the bytes.
    while (done < len && !stop_) {
        const ssize_t rc = write(pty_.MasterFd(), bytes + done, len - done);
        if (rc > 0) {
            done += static_cast<size_t>(rc);
        } else if (rc < 0 && errno == EAGAIN) {
            pollfd p{pty_.MasterFd(), POLLOUT, 0};
            poll(&p, 1, 10);
        } else if (rc < 0 && errno != EINTR) {
            return;
        }
    }
}

bool CSimDevice::SleepUntilNs(int64_t monotonicNs) {
    // Short steps so that a stop or a vanish request is noticed during long delays.
    while (!stop_ && !vanishPending_) {
        const int64_t left = monotonicNs - NowNs();
        if (left <= 0) return true;
        const int64_t step = std::min<int64_t>(left, 20 * kMsNs);
        timespec ts{static_cast<time_t>(step / 1000000000), static_cast<long>(step % 1000000000)};
        nanosleep(&ts, nullptr);
    }
    return false;
}

}  // namespace quorvel::sim
