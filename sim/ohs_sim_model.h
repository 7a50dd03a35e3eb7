#pragma once

#include <mutex>

#include "sim_instrument.h"

namespace quorvel::sim {

struct COhsSimState {
    bool stirOn = false;
    int setSpeed = 0;  // rpm
    double actualSpeed = 0.0;
    int level = 1;
    int setTime = 0;         // minutes; setting it starts the countdown, 0 means none
    double remaining = 0.0;  // minutes
};

// An overhead stirrer of one of the six models: the motor ramps, the auxiliary reading
// (a load figure in tenths) follows the speed, and the timer starts when its set time
// arrives and stops the motor when it runs out.
class COhsSimModel : public CSimInstrument {
public:
    explicit COhsSimModel(int model);

    std::optional<std::vector<uint8_t>> Answer(const CRequest& request, double simSeconds) override;
    std::string Describe() const override;

    COhsSimState State() const;
    void SetState(const COhsSimState& state);

    static constexpr double kRampRpmPerSecond = 400.0;

private:
    void Advance(double simSeconds);
    std::optional<std::vector<uint8_t>> AnswerC(const CRequest& request);
    std::optional<std::vector<uint8_t>> AnswerB(const CRequest& request);
    std::vector<uint8_t> Pair(uint8_t code, int first, int second) const;
    void StartTimer(int minutes);
    int RemainingMinutes() const;
    int AuxTenths() const;

    const int model_;
    const bool cmdSetB_;
    const int levels_;  // 3, 2 or 0
    mutable std::mutex mutex_;
    COhsSimState state_;
    double lastSeconds_ = -1.0;
};

}  // namespace quorvel::sim
