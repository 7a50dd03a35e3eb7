#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sim_faults.h"
#include "sim_frame.h"
#include "sim_instrument.h"
#include "sim_pty.h"
#include "sim_transcript.h"

namespace quorvel::sim {

struct CSimOptions {
    bool pace = false;       // send at the wire speed of 9600 baud, 10 bits a byte
    double timeScale = 1.0;  // instrument time runs this many times faster
    std::string linkPath;    // where the port appears; a private temporary folder if empty
};

// A simulated instrument on a pseudo-terminal, answering on its own thread.
class CSimDevice {
public:
    CSimDevice(std::unique_ptr<CSimInstrument> instrument, CSimOptions options);
    ~CSimDevice();
    CSimDevice(const CSimDevice&) = delete;
    CSimDevice& operator=(const CSimDevice&) = delete;

    int Start();  // 0 or errno
    void Stop();
    const std::string& PortPath() const { return portPath_; }

    // The device disappears now and comes back after backAfterMs (never when negative),
    // at the same path, or at backAt when given (an adapter that gets another name).
    void Vanish(int backAfterMs, const std::string& backAt = {});
    bool Present() const { return present_.load(); }

    // When the last byte of the latest reply was written, in CLOCK_MONOTONIC nanoseconds.
    int64_t LastReplyEndNs() const { return lastReplyEndNs_.load(); }

    CSimFaults& Faults() { return faults_; }
    CSimTranscript& Transcript() { return transcript_; }
    CSimInstrument& Instrument() { return *instrument_; }

    static constexpr double kByteMs = 10.0 * 1000.0 / 9600.0;  // 1.0417 ms on the wire

private:
    void Run();
    void Handle(const CRequest& request);
    void Send(const std::vector<uint8_t>& bytes, int splitGapMs);
    void WriteAll(const uint8_t* bytes, size_t len);
    bool SleepUntilNs(int64_t monotonicNs);  // false when stopping or vanishing
    void Wake();
    void TakeVanishRequest(int64_t* backAtNs);
    void WaitWhileAway(int64_t backAtNs);
    double ElapsedMs() const;

    std::unique_ptr<CSimInstrument> instrument_;
    CSimOptions options_;
    CSimPty pty_;
    CRequestParser parser_;
    CSimFaults faults_;
    CSimTranscript transcript_;
    std::string tempDir_;
    std::string portPath_;
    int wakeFd_ = -1;
    int64_t startNs_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<bool> present_{false};
    std::atomic<int64_t> lastReplyEndNs_{0};
    std::mutex controlMutex_;
    std::atomic<bool> vanishPending_{false};
    int vanishBackMs_ = -1;
    std::string vanishBackAt_;
    std::thread thread_;
};

}  // namespace quorvel::sim
