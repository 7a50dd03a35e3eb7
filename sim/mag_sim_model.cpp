/*
 * Simulates a magnetic hot-plate stirrer that answers request frames. Each Answer takes the mutex,
 * advances motor, heater and timer to the given simulated time, and then picks a handler by
 * request code. 0xA0 and 0xAA are answered the same way on every model. Other codes go to the B
 * handler for models 0–2 and to the C handler for the rest. Handlers change the shared
 * CMagSimState and build replies from it. The model's facts decide which C commands are accepted,
 * and the tuning can cap the motor or pin the temperature.
 */
#include "mag_sim_model.h"

#include <algorithm>
#include <cmath>

namespace quorvel::sim {

namespace {

// Ident is what Ident() sends back; the four flags decide whether a command for that function is
// applied and acknowledged, or ignored and answered with kNak.
struct CModelFacts {
    uint8_t ident[6];
    bool stir, heat, heatMode, timer;
};

// Identification bytes and functions of the twelve models.
constexpr CModelFacts kModels[12] = {
    {{1, 1, 2, 5, 2, 3}, true, true, true, true},    // 0
    {{1, 1, 2, 5, 1, 3}, true, true, true, true},    // 1
    {{1, 1, 2, 7, 1, 3}, true, true, false, false},  // 2
    {{1, 1, 1, 4, 1, 2}, false, true, false, true},  // 3
    {{1, 1, 1, 7, 1, 2}, false, true, false, true},  // 4
    {{1, 1, 1, 4, 1, 1}, true, false, false, true},  // 5
    {{1, 1, 1, 4, 1, 3}, true, true, false, true},   // 6
    {{1, 1, 1, 5, 1, 1}, true, false, false, true},  // 7
    {{1, 1, 1, 5, 1, 3}, true, true, true, true},    // 8
    {{1, 1, 1, 5, 2, 0}, true, true, true, true},    // 9
    {{1, 1, 1, 7, 1, 1}, true, false, false, true},  // 10
    {{1, 1, 1, 7, 1, 3}, true, true, false, true},   // 11
};

// Out-of-range numbers are clamped rather than rejected, so model 15 reads as model 11 and -3 as
// model 0.
const CModelFacts& Facts(int model) {
    return kModels[std::clamp(model, 0, 11)];
}

// First-order lag: the gap to the target shrinks by exp(-dt/lag) each step, and it never
// overshoots. Heating from 22 toward 50 with dt 60 and lag 60 gives 50 - 28 × 0.368 ≈ 39.7.
double Approach(double value, double target, double dt, double lag) {
    return target + (value - target) * std::exp(-dt / lag);
}

// Status byte of a rejected command's ack; accepted commands carry 0.
constexpr uint8_t kNak = 0x01;

}  // namespace

// Members initialise in declaration order, so model_ is clamped before the flags read it. Models
// 0–2 use the B command set, model 2 also uses short replies, and every other model uses the C
// set.
CMagSimModel::CMagSimModel(int model, const CMagSimTuning& tuning)
    : model_(std::clamp(model, 0, 11)),
      cmdSetB_(model_ <= 2),
      shortReplies_(model_ == 2),
      hasStir_(Facts(model_).stir),
      hasHeat_(Facts(model_).heat),
      hasHeatMode_(Facts(model_).heatMode),
      hasTimer_(Facts(model_).timer),
      tuning_(tuning) {
    // A pinned plate shows the pinned temperature from the start, before the first Advance.
    if (tuning_.Pinned()) state_.actualTemp = tuning_.pinnedTemp;
}

std::string CMagSimModel::Describe() const {
    return "magnetic stirrer model " + std::to_string(model_) + " (" +
           (cmdSetB_ ? (shortReplies_ ? "B command set, short replies" : "B command set")
                     : "C command set") +
           ")";
}

CMagSimState CMagSimModel::State() const {
    std::lock_guard lock(mutex_);
    return state_;
}

void CMagSimModel::SetState(const CMagSimState& state) {
    std::lock_guard lock(mutex_);
    state_ = state;
}

void CMagSimModel::SetHeatLag(double seconds) {
    std::lock_guard lock(mutex_);
    heatLagSeconds_ = seconds;
}

void CMagSimModel::Advance(double simSeconds) {
    // The first call only records the time. Because dt is clamped at zero, a time that goes
    // backwards leaves the state untouched.
    const double dt = lastSeconds_ < 0 ? 0.0 : std::max(0.0, simSeconds - lastSeconds_);
    lastSeconds_ = simSeconds;
    if (dt == 0.0) return;
    CMagSimState& s = state_;
    // The timer counts in minutes and dt is in seconds. When it runs out, timer, motor and heater
    // all switch off in that same step, even if the motor is still ramping.
    if (s.timerOn) {
        s.remaining -= dt / 60.0;
        if (s.remaining <= 0.0) {
            s.remaining = 0.0;
            s.timerOn = s.stirOn = s.heatOn = false;
        }
    }
    // maxSpeed -1 means no cap. With a cap of 800 and a set speed of 1200, the motor ramps only to
    // 800 while replies still report 1200 as the set value.
    const int topSpeed =
        tuning_.maxSpeed >= 0 ? std::min(s.setSpeed, tuning_.maxSpeed) : s.setSpeed;
    const double targetSpeed = s.stirOn ? topSpeed : 0.0;
    // The ramp step grows with dt: 250 rpm per simulated second, so 500 rpm for a 2 s step.
    s.actualSpeed = Ramp(s.actualSpeed, targetSpeed, kRampRpmPerSecond * dt);
    if (tuning_.Pinned()) {
        s.actualTemp = tuning_.pinnedTemp;
    } else {
        // setTemp is in tenths, so 500 targets 50.0 degrees. With the heater off, the plate cools
        // toward 22 degrees with the fixed 240 s lag.
        s.actualTemp = s.heatOn ? Approach(s.actualTemp, s.setTemp / 10.0, dt, heatLagSeconds_)
                                : Approach(s.actualTemp, kAmbient, dt, kCoolLagSeconds);
    }
}

std::optional<std::vector<uint8_t>> CMagSimModel::Answer(const CRequest& request,
                                                         double simSeconds) {
    // The lock covers Advance and the handler together, so SetState cannot slip in between.
    std::lock_guard lock(mutex_);
    Advance(simSeconds);
    if (request.code == 0xA0) return AckFrame(request.code);
    if (request.code == 0xAA) return Ident();
    // An unknown code gives nullopt, and the device sends no reply at all.
    return cmdSetB_ ? AnswerB(request) : AnswerC(request);
}

int CMagSimModel::RemainingMinutes() const {
    // Rounds the remaining time up, so 3.2 minutes reads 4. The 1e-9 slack keeps a whole value
    // carrying float noise, such as 4.0000000001, at 4.
    return static_cast<int>(std::ceil(state_.remaining - 1e-9));
}

std::vector<uint8_t> CMagSimModel::Ident() const {
    const auto& id = Facts(model_).ident;
    return ReplyFrame(0xAA, std::vector<uint8_t>(id, id + 6), 11);
}

std::vector<uint8_t> CMagSimModel::Pair(uint8_t code, int setValue, int actualValue) const {
    std::vector<uint8_t> payload;
    PutWord(&payload, setValue);
    PutWord(&payload, actualValue);
    return ReplyFrame(code, payload, 11);
}

std::vector<uint8_t> CMagSimModel::Status() const {
    std::vector<uint8_t> payload{0, 0};
    // Two zero bytes, the actual temperature in tenths, then flags: bit 0 stir, bit 1 heat, bit 2
    // timer. Stir and timer on gives 5.
    PutWord(&payload, static_cast<int>(std::lround(state_.actualTemp * 10)));
    payload.push_back(static_cast<uint8_t>((state_.stirOn ? 1 : 0) | (state_.heatOn ? 2 : 0) |
                                           (state_.timerOn ? 4 : 0)));
    return ReplyFrame(0xD2, payload, 11);
}

std::optional<std::vector<uint8_t>> CMagSimModel::AnswerC(const CRequest& r) {
    CMagSimState& s = state_;
    const auto ack = [&r](bool accepted) { return AckFrame(r.code, accepted ? 0 : kNak); };
    switch (r.code) {
        case 0xC0:
            // On a model without the function, the value is dropped and the ack carries kNak.
            if (hasStir_) s.setSpeed = r.Word();
            return ack(hasStir_);
        case 0xC1:
            if (hasHeat_) s.setTemp = r.Word();
            return ack(hasHeat_);
        case 0xC2:
            if (hasTimer_) s.setTime = r.Word();
            // A new set time reloads the countdown only while the timer is idle; a running
            // countdown keeps going.
            if (hasTimer_ && !s.timerOn) s.remaining = s.setTime;
            return ack(hasTimer_);
        case 0xC3:
            if (hasStir_) s.stirOn = r.Byte() != 0;
            return ack(hasStir_);
        case 0xC4:
            if (hasHeat_) s.heatOn = r.Byte() != 0;
            return ack(hasHeat_);
        case 0xC5:
            // Starting an idle timer reloads remaining from setTime, while starting a running one
            // changes nothing. Stopping keeps remaining, so a later start from idle resets it.
            if (hasTimer_ && r.Byte() != 0 && !s.timerOn) s.remaining = s.setTime;
            if (hasTimer_) s.timerOn = r.Byte() != 0;
            return ack(hasTimer_);
        case 0xC6:
            return Pair(r.code, s.setSpeed, static_cast<int>(std::lround(s.actualSpeed)));
        case 0xC7:
            // Temperature is reported in tenths: 37.46 degrees gives 375.
            return Pair(r.code, s.setTemp, static_cast<int>(std::lround(s.actualTemp * 10)));
        case 0xC8:
            return Pair(r.code, s.setTime, RemainingMinutes());
        case 0xCA: {
            // Only modes 1 to 3 are taken, and only on models with heat modes; 0 or 4 is answered
            // with kNak and leaves the mode as it was.
            const bool valid = hasHeatMode_ && r.Byte() >= 1 && r.Byte() <= 3;
            if (valid) s.heatMode = r.Byte();
            return ack(valid);
        }
        case 0xD2:
            return Status();
        default:
            return std::nullopt;
    }
}

// Unlike Status, each switch byte here is 0 for on and 1 for off. The frame length is 11 on the
// short-reply model and 7 otherwise.
std::vector<uint8_t> CMagSimModel::StateB() const {
    return ReplyFrame(0xA1,
                      {static_cast<uint8_t>(state_.heatMode), uint8_t(state_.stirOn ? 0 : 1),
                       uint8_t(state_.heatOn ? 0 : 1), uint8_t(state_.timerOn ? 0 : 1)},
                      shortReplies_ ? 11 : 7);
}

std::vector<uint8_t> CMagSimModel::ValuesB() const {
    std::vector<uint8_t> payload;
    PutWord(&payload, state_.setSpeed);
    PutWord(&payload, static_cast<int>(std::lround(state_.actualSpeed)));
    PutWord(&payload, state_.setTemp);
    PutWord(&payload, static_cast<int>(std::lround(state_.actualTemp * 10)));
    // Short replies leave out the timer words, which ends the payload after the four speed and
    // temperature words.
    if (!shortReplies_) {
        PutWord(&payload, state_.setTime);
        PutWord(&payload, RemainingMinutes());
    }
    return ReplyFrame(0xA2, payload, shortReplies_ ? 11 : 15);
}

std::optional<std::vector<uint8_t>> CMagSimModel::AnswerB(const CRequest& r) {
    CMagSimState& s = state_;
    const auto ack = [&r](bool accepted) { return AckFrame(r.code, accepted ? 0 : kNak); };
    switch (r.code) {
        case 0xA1:
            return StateB();
        case 0xA2:
            return ValuesB();
        case 0xA5:
            if (hasTimer_) s.setTime = r.Word();
            if (hasTimer_ && !s.timerOn) s.remaining = s.setTime;
            return ack(hasTimer_);
        case 0xA6:
            if (hasTimer_ && !s.timerOn) s.remaining = s.setTime;
            // Toggles the timer; the countdown is reloaded only when starting from idle.
            if (hasTimer_) s.timerOn = !s.timerOn;
            return ack(hasTimer_);
        case 0xB1:
            // The B set takes speed and temperature on every model without a capability check, and
            // always acknowledges.
            s.setSpeed = r.Word();
            if (shortReplies_) s.stirOn = s.setSpeed > 0;  // the set value is the switch
            return ack(true);
        case 0xB2:
            s.setTemp = r.Word();
            // A set value of 321 switches the heater on, and anything at or below 320 switches it
            // off.
            if (shortReplies_) s.heatOn = s.setTemp > 320;  // 32.0 degrees means off
            return ack(true);
        case 0xB3:
            // Cycles the heat mode 1 → 2 → 3 → 1.
            if (hasHeatMode_) s.heatMode = s.heatMode % 3 + 1;
            return ack(hasHeatMode_);
        case 0xB8:
            s.heatOn = !s.heatOn;
            return ack(true);
        case 0xB9:
            s.stirOn = !s.stirOn;
            return ack(true);
        default:
            return std::nullopt;
    }
}

}  // namespace quorvel::sim
