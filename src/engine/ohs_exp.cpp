/*
 * Checks the stirrer's speed, level and timer entries through shared value-check helpers, and
 * exports the recorded run as a CSV file. Each check returns the helper's result and leaves its
 * error in SpeedErr or TimeErr.
 */
#include "engine/ohs_exp.h"

#include "device/set_value_checks.h"
#include "engine/run_data_csv.h"

namespace quorvel {

int COhSExp::CheckLevelAndSpeed() {
    return CheckLevelAndSpeedValues(hasLevel3 != 0, hasLevel2 != 0, SetLevel, SetSpeedText,
                                    SetSpeed, speedMin, speedMax, &SpeedErr);
}

int COhSExp::CheckTime() {
    return CheckTimeValues(SetTimeHourText, SetTimeMinText, SetTimeHour, SetTimeMin, hoursMin,
                           hoursMax, minutesMin, minutesMax, &TimeErr);
}

int COhSExp::ExportCsvOhS(const std::string& path) const {
    // WriteRunDataCsv supplies rows from TimeLog. For row i, the callback appends the set speed,
    // actual speed, Ch2 actual and Ch2 set logs at that same i, separated by commas.
    return WriteRunDataCsv(path, {184, 185, 156, 157, 159, 161}, TimeLog,
                           [this](size_t i, std::string* line) {
                               AppendCsvNumber(SetSpeedLog[i], line);
                               *line += ',';
                               AppendCsvNumber(ActSpeedLog[i], line);
                               *line += ',';
                               AppendCsvNumber(Ch2ActLog[i], line);
                               *line += ',';
                               AppendCsvNumber(Ch2SetLog[i], line);
                           });
}

}  // namespace quorvel
