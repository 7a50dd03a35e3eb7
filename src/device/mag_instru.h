#pragma once

#include "device/instrument_params.h"
#include "device/mag_com_proc.h"
#include "device/temperature_filter.h"

namespace quorvel {

// A magnetic stirrer: its channel and protocol, its model and what the model can do.
class CMagInstru : public CMagComProc, public CMagInstruErr, public CMagEepDt {
public:
    // Reads the identification bytes and looks the model up; when the answer was not valid
    // (or late bytes came), it asks once more after the line has fallen quiet. 0 when the
    // instrument answered (the model may still be unknown, -1); -1 when it did not.
    int IdentifyModel();

    // Shown temperature for an actual reading (tenths), fed by every worker.
    int FilterTemperature(int actual, int set, bool heatingOn) {
        return filter.Feed(actual, set, heatingOn);
    }

    CTemperatureFilter filter;
    int cmdSetB = 0;
    int hasStir = 0;
    int hasHeat = 0;
    int hasHeatMode = 0;
    int hasTimer = 0;
};

}  // namespace quorvel
