/*
 * Collects the language ids that name the running functions of each station instrument, looked up
 * in the instrument's info texts in the order its controller reports the running kinds.
 */
#include "app/running_functions.h"

#include "panels/station_instruments.h"

namespace quorvel {

std::vector<CRunningOn> RunningFunctionTexts(CStationInstruments& instruments) {
    std::vector<CRunningOn> running;
    for (int i = 0; i < instruments.Count(); ++i) {
        const CInstrumentController& controller = instruments.Controller(i);
        std::vector<int> names;
        for (const CRunKind kind : controller.RunningKinds())
            names.push_back(controller.Info().TextsOf(kind).name);
        // Idle instruments are left out, so an empty result means nothing runs anywhere.
        if (!names.empty()) running.push_back({i, std::move(names)});
    }
    return running;
}

}  // namespace quorvel
