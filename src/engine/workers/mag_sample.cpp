/*
 * Builds the combined reading of the magnetic recording and program workers. MagSampleReading
 * returns a closure that holds a CSampleValues through a shared pointer, so the values last from
 * call to call, and copies of the closure share them. Each call runs ReadSample, which reads the
 * speed and temperature pairs of the channels the model has, then the run flags. It then packs set
 * and shown values into the two message parameters.
 */
#include "engine/workers/mag_sample.h"

#include <memory>

#include "device/mag_operations.h"
#include "engine/experiment/mag_exp.h"
#include "engine/workers/mag_workers.h"

namespace quorvel {

namespace {

// The values of the last sample; shown values stay as they were when a channel is absent.
struct CSampleValues {
    int32_t setSpeed = 0;
    int32_t shownSpeed = 0;
    int32_t setTemp = 0;
    int32_t shownTemp = 0;
    int32_t actualTemp = 0;
};

int ReadSample(CMagExp& e, CSampleValues* s) {
    int32_t actualSpeed = 0;
    if (e.hasStir) {
        if (const int rc = ReadSpeedPair(e, &s->setSpeed, &actualSpeed); rc != 0) return rc;
    }
    if (e.hasHeat) {
        if (const int rc = ReadTempPair(e, &s->setTemp, &s->actualTemp); rc != 0) return rc;
    }
    bool stirring = false, heating = false;
    if (const int rc = ReadRunFlags(e, &stirring, &heating); rc != 0) return rc;
    // The shown values need the run flags, so they are recomputed only after every read has
    // succeeded; an earlier failure leaves them as the last sample had them.
    if (e.hasStir) s->shownSpeed = ShownSpeed(s->setSpeed, actualSpeed, stirring);
    if (e.hasHeat) s->shownTemp = e.FilterTemperature(s->actualTemp, s->setTemp, heating);
    return 0;
}

}  // namespace

CReading MagSampleReading(CMagExp& exp, int32_t* plateTenths) {
    auto values = std::make_shared<CSampleValues>();
    return [&exp, values, plateTenths](uintptr_t* wParam, intptr_t* lParam) {
        if (const int rc = ReadSample(exp, values.get()); rc != 0) return rc;
        // The temperature as read, not the filtered one; the pointer is captured as it is, so its
        // target must outlive the closure.
        if (plateTenths != nullptr) *plateTenths = values->actualTemp;
        *wParam = PackHalves(values->setSpeed, values->shownSpeed);
        *lParam = PackHalves(values->setTemp, values->shownTemp);
        return 0;
    };
}

}  // namespace quorvel
