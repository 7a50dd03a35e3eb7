#pragma once

#include "device/instrument_params.h"
#include "device/ohs_com_proc.h"

namespace quorvel {

// An overhead stirrer: its channel and protocol, its model and what the model can do.
class COhSInstru : public COhSComProc, public COhSInstruErr, public COhSEepDt {
public:
    int cmdSetB = 0;
    int hasStir = 0;
    int hasAux = 0;
    int hasTimer = 0;
    int hasLevel3 = 0;
    int hasLevel2 = 0;
};

}  // namespace quorvel
