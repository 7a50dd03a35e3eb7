/*
 * Returns a closure that holds the experiment by reference. It zeroes both message parameters,
 * packs the speed pair into wParam where the model has a motor, and packs the auxiliary pair into
 * lParam only on C-set models with one. The first failing read returns its code.
 */
#include "engine/workers/ohs_sample.h"

#include "device/ohs_operations.h"
#include "engine/experiment/ohs_exp.h"

namespace quorvel {

CReading OhsSampleReading(COhSExp& exp) {
    return [&exp](uintptr_t* wParam, intptr_t* lParam) {
        *wParam = 0;
        *lParam = 0;
        if (exp.hasStir) {
            int32_t set = 0, actual = 0;
            if (const int rc = ReadOhsSpeedPair(exp, &set, &actual); rc != 0) return rc;
            *wParam = PackHalves(set, actual);
        }
        if (!exp.cmdSetB && exp.hasAux) {
            int32_t state = 0, value = 0;
            if (const int rc = ReadOhsAux(exp, &state, &value); rc != 0) return rc;
            *lParam = PackHalves(state, value);
        }
        return 0;
    };
}

}  // namespace quorvel
