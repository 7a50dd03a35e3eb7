/*
 * Simulates an overhead stirrer. Each Answer locks, advances the motor and timer to the simulated
 * time, answers 0xA0 on every model, and sends other codes to the B handler for models 0–2 and the
 * C handler otherwise. Unlike the magnetic model, the timer has no on flag: it runs whenever
 * remaining is above zero, and expiry stops only the motor. Level selection is the only command
 * that is checked and can be answered with kNak.
 */
#include "ohs_sim_model.h"

#include <algorithm>
#include <cmath>

namespace quorvel::sim {

namespace {
constexpr uint8_t kNak = 0x01;
}

// Models 3 and 4 have three levels and model 5 two. Models 0–2 have none, and their B set has no
// level command.
COhsSimModel::COhsSimModel(int model)
    : model_(std::clamp(model, 0, 5)),
      cmdSetB_(model_ <= 2),
      levels_(model_ == 3 || model_ == 4 ? 3 : (model_ == 5 ? 2 : 0)) {}

std::string COhsSimModel::Describe() const {
    return "overhead stirrer model " + std::to_string(model_) + " (" +
           (cmdSetB_ ? "B command set" : "C command set") +
           (levels_ > 0 ? ", " + std::to_string(levels_) + " levels" : "") + ")";
}

COhsSimState COhsSimModel::State() const {
    std::lock_guard lock(mutex_);
    return state_;
}

void COhsSimModel::SetState(const COhsSimState& state) {
    std::lock_guard lock(mutex_);
    state_ = state;
}

void COhsSimModel::Advance(double simSeconds) {
    const double dt = lastSeconds_ < 0 ? 0.0 : std::max(0.0, simSeconds - lastSeconds_);
    lastSeconds_ = simSeconds;
    if (dt == 0.0) return;
    COhsSimState& s = state_;
    // The countdown runs while remaining is positive, and expiry keeps setTime. Setting 0
    // therefore means no countdown.
    if (s.remaining > 0.0) {
        s.remaining -= dt / 60.0;
        if (s.remaining <= 0.0) {
            s.remaining = 0.0;
            s.stirOn = false;
        }
    }
    const double target = s.stirOn ? s.setSpeed : 0.0;
    s.actualSpeed = Ramp(s.actualSpeed, target, kRampRpmPerSecond * dt);
}

// Every set restarts the countdown from the new value, even while one is running.
void COhsSimModel::StartTimer(int minutes) {
    state_.setTime = minutes;
    state_.remaining = minutes;
}

int COhsSimModel::RemainingMinutes() const {
    return static_cast<int>(std::ceil(state_.remaining - 1e-9));
}

// The load reading in tenths is 100 plus a quarter of the actual speed: 800 rpm gives 300, and 100
// at rest.
int COhsSimModel::AuxTenths() const {
    return 100 + static_cast<int>(std::lround(state_.actualSpeed * 0.25));
}

std::vector<uint8_t> COhsSimModel::Pair(uint8_t code, int first, int second) const {
    std::vector<uint8_t> payload;
    PutWord(&payload, first);
    PutWord(&payload, second);
    return ReplyFrame(code, payload, 11);
}

std::optional<std::vector<uint8_t>> COhsSimModel::Answer(const CRequest& request,
                                                         double simSeconds) {
    std::lock_guard lock(mutex_);
    Advance(simSeconds);
    if (request.code == 0xA0) return AckFrame(request.code);
    return cmdSetB_ ? AnswerB(request) : AnswerC(request);
}

std::optional<std::vector<uint8_t>> COhsSimModel::AnswerC(const CRequest& r) {
    COhsSimState& s = state_;
    // Computed after Advance, so the reported speed includes this request's ramp.
    const int speed = static_cast<int>(std::lround(s.actualSpeed));
    switch (r.code) {
        case 0xC0:
            s.setSpeed = r.Word();
            return AckFrame(r.code);
        case 0xC1: {
            // Levels run from 1 to levels_, so a model without levels answers every level request
            // with kNak.
            const bool valid = r.Byte() >= 1 && r.Byte() <= levels_;
            if (valid) s.level = r.Byte();
            return AckFrame(r.code, valid ? 0 : kNak);
        }
        case 0xC2:
            StartTimer(r.Word());
            return AckFrame(r.code);
        case 0xC3:
            s.stirOn = r.Byte() != 0;
            return AckFrame(r.code);
        case 0xC6:
            return Pair(r.code, s.setSpeed, speed);
        case 0xC7: {
            // Stir flag, a zero byte, then the load word.
            std::vector<uint8_t> payload{static_cast<uint8_t>(s.stirOn ? 1 : 0), 0};
            PutWord(&payload, AuxTenths());
            return ReplyFrame(r.code, payload, 11);
        }
        case 0xC8:
            return Pair(r.code, s.setTime, RemainingMinutes());
        case 0xD2: {
            // Bit 0 is the motor and bit 1 a running countdown.
            const uint8_t flags = (s.stirOn ? 1 : 0) | (s.remaining > 0 ? 2 : 0);
            return ReplyFrame(r.code, {0, 0, 0, 0, flags}, 11);
        }
        default:
            return std::nullopt;
    }
}

std::optional<std::vector<uint8_t>> COhsSimModel::AnswerB(const CRequest& r) {
    COhsSimState& s = state_;
    switch (r.code) {
        case 0xA1:
            // Here 1 means the motor is on, the reverse of the magnetic B state reply, in an
            // 8-byte frame.
            return ReplyFrame(r.code, {0, uint8_t(s.stirOn ? 1 : 0), 0, 0, 0}, 8);
        case 0xA2: {
            std::vector<uint8_t> payload;
            PutWord(&payload, s.setSpeed);
            PutWord(&payload, static_cast<int>(std::lround(s.actualSpeed)));
            PutWord(&payload, s.setTime);
            PutWord(&payload, RemainingMinutes());
            return ReplyFrame(r.code, payload, 11);
        }
        case 0xB1:
            s.setSpeed = r.Word();
            // Any positive set speed also starts the motor.
            s.stirOn = s.setSpeed > 0;  // speed 0 stops the motor
            return AckFrame(r.code);
        case 0xB2:
            StartTimer(r.Word());
            return AckFrame(r.code);
        default:
            return std::nullopt;
    }
}

}  // namespace quorvel::sim
