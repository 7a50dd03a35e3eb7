/*
 * Checks the magnetic stirrer's typed set values against its model's limits, with each complaint
 * written to its error text. Also writes the recorded samples to a CSV file.
 */
#include "engine/experiment/mag_exp.h"

#include "device/set_value_checks.h"
#include "engine/journal/run_data_csv.h"

namespace quorvel {

int CMagExp::CheckSpeed() {
    return CheckSpeedValue(SetSpeedText, SetSpeed, speedMin, speedMax, &SpeedErr);
}

int CMagExp::CheckTemp() {
    // The heat-mode flag goes in as a bool together with the chosen control mode, so the check can
    // depend on both.
    return CheckTempValue(hasHeatMode != 0, TemCtrlMode, SetTemText, SetTem, tempMin, tempMax,
                          &TemErr);
}

int CMagExp::CheckTime() {
    return CheckTimeValues(SetTimeHourText, SetTimeMinText, SetTimeHour, SetTimeMin, hoursMin,
                           hoursMax, minutesMin, minutesMax, &TimeErr);
}

int CMagExp::ExportCsv(const std::string& path) const {
    // TimeLog gives the rows, and the lambda adds sample i's values to the line the writer is
    // building.
    return WriteRunDataCsv(path, ExportHeaderIds(), TimeLog,
                           [this](size_t i, std::string* line) { AppendSampleValues(i, line); });
}

}  // namespace quorvel
