#include "app/run_shutdown.h"

#include <array>

#include "engine/exp_list.h"
#include "engine/mag_exp.h"
#include "engine/ohs_exp.h"
#include "engine/run_control.h"
#include "engine/run_outcome.h"

namespace quorvel {

namespace {

constexpr std::array<CRunKind, 5> kKinds = {CRunKind::kSpeed, CRunKind::kTemp, CRunKind::kTimer,
                                            CRunKind::kRecord, CRunKind::kProgram};
// Names of the functions, by kind: stirring, heating, timer, recording, program; the
// overhead stirrer's second function is its auxiliary reading.
constexpr std::array<int, 5> kMagNames = {250, 251, 252, 253, 254};
constexpr std::array<int, 5> kOhsNames = {250, 255, 252, 253, 254};

template <class Exp>
std::array<CWorkerSlot*, 5> SlotsOf(Exp& exp) {
    return {&exp.SpeedThread, &exp.TemThread, &exp.TimerThread, &exp.RecordThread, &exp.ProgThread};
}

bool Running(const CWorkerSlot& slot) {
    return slot && !slot->Finished();
}

template <class Exp>
void AddRunning(Exp* exp, const std::array<int, 5>& names, std::vector<int>* texts) {
    if (exp == nullptr) return;
    const auto slots = SlotsOf(*exp);
    for (size_t i = 0; i < slots.size(); ++i) {
        if (Running(*slots[i])) texts->push_back(names[i]);
    }
}

template <class Exp, class Stop>
int StopAll(Exp* exp, Stop stop) {
    if (exp == nullptr) return 0;
    int failures = 0;
    const auto slots = SlotsOf(*exp);
    for (size_t i = 0; i < slots.size(); ++i) {
        if (Running(*slots[i]) && stop(*exp, kKinds[i]) != 0) ++failures;
        // A worker still running here had its lock wait time out: it ends at its next
        // stop check, and nothing may be destroyed before it has.
        if (*slots[i]) (*slots[i])->RequestStop();
        JoinWorker(*slots[i]);
    }
    return failures;
}

}  // namespace

std::array<std::vector<int>, 2> RunningFunctionTexts(const CExpList& experiments) {
    std::array<std::vector<int>, 2> texts;
    AddRunning(experiments.Magnetic(), kMagNames, &texts[0]);
    AddRunning(experiments.Overhead(), kOhsNames, &texts[1]);
    return texts;
}

int StopEveryRun(CExpList& experiments) {
    return StopAll(experiments.Magnetic(),
                   [](CMagExp& exp, CRunKind kind) { return StopMagRun(exp, kind); }) +
           StopAll(experiments.Overhead(),
                   [](COhSExp& exp, CRunKind kind) { return StopOhsRun(exp, kind); });
}

}  // namespace quorvel
