#include "app/running_functions.h"

#include "panels/station_instruments.h"

namespace quorvel {

namespace {

std::vector<int> NamesOfRunning(const CInstrumentController& controller) {
    std::vector<int> names;
    for (const CRunKind kind : controller.RunningKinds())
        names.push_back(controller.Info().TextsOf(kind).name);
    return names;
}

}  // namespace

std::array<std::vector<int>, 2> RunningFunctionTexts(CStationInstruments& instruments) {
    return {NamesOfRunning(instruments.MagController()),
            NamesOfRunning(instruments.OhsController())};
}

}  // namespace quorvel
