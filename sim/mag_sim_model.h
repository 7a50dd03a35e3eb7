#pragma once

#include <mutex>

#include "sim_instrument.h"

namespace quorvel::sim {

struct CMagSimState {
    bool stirOn = false;
    int setSpeed = 0;  // rpm
    double actualSpeed = 0.0;
    bool heatOn = false;
    int setTemp = 250;         // tenths of a degree
    double actualTemp = 22.0;  // degrees
    int heatMode = 1;          // 1..3
    bool timerOn = false;
    int setTime = 0;         // minutes
    double remaining = 0.0;  // minutes
};

// How a simulated plate departs from a healthy one, to play faults.
struct CMagSimTuning {
    int maxSpeed = -1;               // rpm the motor cannot pass; -1: none
    double pinnedTemp = kNotPinned;  // degrees the plate reads whatever it does

    static constexpr double kNotPinned = -1000.0;
    bool Pinned() const { return pinnedTemp > kNotPinned; }
};

// A magnetic hot-plate stirrer of one of the twelve models: the motor runs up and down,
// the plate heats with a lag and cools when off, the timer counts down in minutes and
// switches motor and heater off when it runs out.
class CMagSimModel : public CSimInstrument {
public:
    explicit CMagSimModel(int model, const CMagSimTuning& tuning = {});

    std::optional<std::vector<uint8_t>> Answer(const CRequest& request, double simSeconds) override;
    std::string Describe() const override;

    CMagSimState State() const;
    void SetState(const CMagSimState& state);  // for tests: e.g. started on the front panel
    // The heater's time constant in (instrument) seconds: a slow plate for waiting steps.
    void SetHeatLag(double seconds);

    static constexpr double kAmbient = 22.0;
    static constexpr double kRampRpmPerSecond = 250.0;
    static constexpr double kDefaultHeatLagSeconds = 60.0;
    static constexpr double kCoolLagSeconds = 240.0;

private:
    void Advance(double simSeconds);
    std::optional<std::vector<uint8_t>> AnswerC(const CRequest& request);
    std::optional<std::vector<uint8_t>> AnswerB(const CRequest& request);
    std::vector<uint8_t> Ident() const;
    std::vector<uint8_t> StateB() const;
    std::vector<uint8_t> ValuesB() const;
    std::vector<uint8_t> Pair(uint8_t code, int setValue, int actualValue) const;
    std::vector<uint8_t> Status() const;
    int RemainingMinutes() const;

    const int model_;
    const bool cmdSetB_;
    const bool shortReplies_;
    const bool hasStir_;
    const bool hasHeat_;
    const bool hasHeatMode_;
    const bool hasTimer_;
    const CMagSimTuning tuning_;
    mutable std::mutex mutex_;
    CMagSimState state_;
    double heatLagSeconds_ = kDefaultHeatLagSeconds;
    double lastSeconds_ = -1.0;
};

}  // namespace quorvel::sim
