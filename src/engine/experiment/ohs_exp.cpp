/*
 * Checks the overhead stirrer's typed level, speed and time against its model's limits, and writes
 * its recorded samples to a CSV file.
 */
#include "engine/experiment/ohs_exp.h"

#include "device/set_value_checks.h"
#include "engine/journal/run_data_csv.h"

namespace quorvel {

int COhSExp::CheckLevelAndSpeed() {
    // Which levels exist (two or three) is passed in as flags, so the chosen SetLevel is judged
    // against the model.
    return CheckLevelAndSpeedValues(hasLevel3 != 0, hasLevel2 != 0, SetLevel, SetSpeedText,
                                    SetSpeed, speedMin, speedMax, &SpeedErr);
}

int COhSExp::CheckTime() {
    return CheckTimeValues(SetTimeHourText, SetTimeMinText, SetTimeHour, SetTimeMin, hoursMin,
                           hoursMax, minutesMin, minutesMax, &TimeErr);
}

int COhSExp::ExportCsvOhS(const std::string& path) const {
    return WriteRunDataCsv(path, ExportHeaderIds(), TimeLog,
                           [this](size_t i, std::string* line) { AppendSampleValues(i, line); });
}

}  // namespace quorvel
