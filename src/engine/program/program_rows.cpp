/*
 * Converts step programs to and from rows of cell text for the panels' lists, and checks the rows
 * against an instrument's limits before a run or a save. The conversions walk the step manager's
 * list in order. The checks walk the rows in order through a complaint function for each
 * instrument kind. That function returns the first problem as a text in the active language, and
 * an empty string when the row passes.
 */
#include "engine/program/program_rows.h"

#include "device/mag_instru.h"
#include "device/ohs_instru.h"
#include "engine/experiment/ohs_levels.h"
#include "engine/program/step_mng.h"
#include "engine/program/step_texts.h"
#include "language/language_info.h"
#include "platform/number_text.h"

namespace quorvel {

namespace {

std::string Text(int id) {
    return CLanguageInfo::GetInstance()->GetText(id);
}

// An empty cell becomes -1, the steps' "not given" value.
int32_t WholeOrNone(const std::string& cell) {
    return cell.empty() ? -1 : LeadingInteger(cell);
}
float RealOrNone(const std::string& cell) {
    return cell.empty() ? -1.0f : static_cast<float>(LeadingDecimal(cell));
}

template <class T>
bool Outside(T value, T min, T max) {
    return !(value >= min && value <= max);
}

constexpr uint32_t kMaxCycles = 100000;
constexpr double kMaxRampPerMinute = 50.0;

constexpr int kTextRampRange = 700;  // %.1f: the fastest ramp
constexpr int kTextHoldNoHeater = 701;

bool WaitOf(const std::string& cell) {
    // Only the exact text "TRUE" waits; "true", "FALSE" or anything else does not.
    return cell == "TRUE";
}

// Waiting and ramps need a heater; a ramp moves by more than nothing and at most 50 degrees
// a minute.
std::string HoldComplaint(const CMagProgramRow& row, const CMagInstru& m) {
    const bool ramps = !row.ramp.empty();
    // Without a heater, a wait or any ramp text draws the no-heater complaint.
    if (!m.hasHeat) return WaitOf(row.wait) || ramps ? Text(kTextHoldNoHeater) : std::string();
    const double rate = LeadingDecimal(row.ramp);
    // A given ramp must read as more than 0 and at most 50: "0" and "75" complain, "12.5" passes.
    if (ramps && !(rate > 0.0 && rate <= kMaxRampPerMinute))
        return FormatText(Text(kTextRampRange), {kMaxRampPerMinute});
    return {};
}

// The first complaint about one magnetic row, or empty.
std::string MagRowComplaint(const CMagProgramRow& row, const CMagInstru& m) {
    // The maximum adds 59 s, so the whole last minute is allowed. Example: 99 h 59 min gives (99 *
    // 60 + 59) * 60 + 59 = 359999 s.
    const double minSeconds = (m.hoursMin * 60.0 + m.minutesMin) * 60.0;
    const double maxSeconds = (m.hoursMax * 60.0 + m.minutesMax) * 60.0 + 59.0;
    // The order of the tests decides which complaint the user sees first: run time, speed,
    // temperature, wait and ramp, rest time, cycles. Text 145 serves an empty run time, speed or
    // temperature cell.
    if (row.runTime.empty()) return Text(145);
    if (Outside<double>(ParseHms(row.runTime), minSeconds, maxSeconds)) {
        return FormatText(Text(146), {minSeconds, maxSeconds});
    }
    // Speed is checked only on a stirring instrument, and temperature only on a heating one.
    if (m.hasStir) {
        if (row.speed.empty()) return Text(145);
        if (Outside(LeadingInteger(row.speed), m.speedMin, m.speedMax)) {
            return FormatText(Text(147), {m.speedMin, m.speedMax});
        }
    }
    if (m.hasHeat) {
        if (row.temp.empty()) return Text(145);
        if (Outside(LeadingDecimal(row.temp), double{m.tempMin}, double{m.tempMax})) {
            return FormatText(Text(148), {double{m.tempMin}, double{m.tempMax}});
        }
    }
    if (std::string complaint = HoldComplaint(row, m); !complaint.empty()) return complaint;
    if (row.restTime.empty()) return Text(180);
    if (Outside<double>(ParseHms(row.restTime), minSeconds, maxSeconds)) {
        return FormatText(Text(181), {minSeconds, maxSeconds});
    }
    if (row.cycles.empty()) return Text(182);
    // Read as unsigned and capped at 100000; a cycle count of "0" passes.
    if (LeadingUnsigned(row.cycles) > kMaxCycles)
        return FormatText(Text(183), {0, int{kMaxCycles}});
    return {};
}

int OhsLevelCount(const COhSInstru& o) {
    // 0 means the instrument has no levels, so the level cell goes unchecked.
    return o.hasLevel3 ? 3 : (o.hasLevel2 ? 2 : 0);
}

std::string OhsSpeedComplaint(const COhsProgramRow& row, const COhSInstru& o) {
    const int32_t speed = LeadingInteger(row.speed);
    // Without levels, one speed range applies. With levels, the range is the row's level's; a row
    // whose level is neither 1 nor 2 gets no speed test here.
    if (!o.hasLevel2) {
        return Outside(speed, o.speedMin, o.speedMax)
                   ? FormatText(Text(147), {o.speedMin, o.speedMax})
                   : std::string();
    }
    const int level = OhsLevelOfName(o, row.level);
    if (level == 1 && Outside(speed, o.level1SpeedMin, o.level1SpeedMax)) {
        return FormatText(Text(194), {o.level1SpeedMin, o.level1SpeedMax});
    }
    if (level == 2 && Outside(speed, o.level2SpeedMin, o.level2SpeedMax)) {
        return FormatText(Text(195), {o.level2SpeedMin, o.level2SpeedMax});
    }
    return {};
}

std::string OhsRowComplaint(const COhsProgramRow& row, const COhSInstru& o) {
    // Unlike the magnetic check, the cell is read as a plain decimal rather than hh:mm:ss, and the
    // maximum gets no extra 59.
    const double minMinutes = o.hoursMin * 60.0 + o.minutesMin;
    const double maxMinutes = o.hoursMax * 60.0 + o.minutesMax;
    if (row.runTime.empty()) return Text(145);
    if (Outside(LeadingDecimal(row.runTime), minMinutes, maxMinutes)) {
        return FormatText(Text(146), {minMinutes, maxMinutes});
    }
    if (o.hasStir) {
        if (row.speed.empty()) return Text(145);
        if (std::string complaint = OhsSpeedComplaint(row, o); !complaint.empty()) return complaint;
    }
    const int levels = OhsLevelCount(o);
    if (levels > 0) {
        if (row.level.empty()) return Text(191);
        // The level must come out between 1 and the instrument's level count.
        if (Outside(OhsLevelOfName(o, row.level), 1, levels))
            return FormatText(Text(172), {1, levels});
    }
    return {};
}

template <class Row, class Instrument, class Complaint>
int CheckRows(const std::vector<Row>& rows, const Instrument& instrument, Complaint complaint,
              std::string* message) {
    // Cleared first, so a pass leaves the message empty; the first complaint stops the walk and
    // later rows go unchecked.
    message->clear();
    for (const Row& row : rows) {
        *message = complaint(row, instrument);
        if (!message->empty()) return -1;
    }
    return 0;
}

}  // namespace

// One row a step, with cells in CMagProgramRow's order.
std::vector<CMagProgramRow> MagProgramRows(const CMagStepMng& program) {
    std::vector<CMagProgramRow> rows;
    for (const MagStepPrm& step : program.StepList()) {
        rows.push_back({RunTimeText(step), SpeedText(step), TemText(step), RestTimeText(step),
                        CyclesText(step), WaitText(step), RampText(step)});
    }
    return rows;
}

std::vector<COhsProgramRow> OhsProgramRows(const COhSStepMng& program,
                                           const COhSInstru& instrument) {
    std::vector<COhsProgramRow> rows;
    for (const OhSStepPrm& step : program.StepList()) {
        rows.push_back(
            {RunSecText(step), SpeedText(step), OhsLevelName(instrument, step.SetLevel)});
    }
    return rows;
}

void MagRowsToProgram(const std::vector<CMagProgramRow>& rows, CMagStepMng* program) {
    // The list is emptied first, so the rows replace the program; no rows leave an empty program.
    program->ClearSteps();
    for (const CMagProgramRow& row : rows) {
        program->AppendStep(
            MagStepPrm{static_cast<float>(ParseHms(row.runTime)), WholeOrNone(row.speed),
                       RealOrNone(row.temp), static_cast<float>(ParseHms(row.restTime)),
                       WholeOrNone(row.cycles), WaitOf(row.wait), RealOrNone(row.ramp)});
    }
}

void OhsRowsToProgram(const std::vector<COhsProgramRow>& rows, const COhSInstru& instrument,
                      COhSStepMng* program) {
    program->ClearSteps();
    for (const COhsProgramRow& row : rows) {
        // A negative level from the name lookup is stored as 0.
        const int level = OhsLevelOfName(instrument, row.level);
        program->AppendStep(
            OhSStepPrm{RealOrNone(row.runTime), WholeOrNone(row.speed), level < 0 ? 0 : level});
    }
}

int CheckMagProgramRows(const std::vector<CMagProgramRow>& rows, const CMagInstru& instrument,
                        std::string* message) {
    return CheckRows(rows, instrument, MagRowComplaint, message);
}

int CheckOhsProgramRows(const std::vector<COhsProgramRow>& rows, const COhSInstru& instrument,
                        std::string* message) {
    return CheckRows(rows, instrument, OhsRowComplaint, message);
}

}  // namespace quorvel
