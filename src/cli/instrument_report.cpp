/*
 * Writes the identity and abilities of a detected instrument to a report as name-value pairs.
 * There is one overload per family, plus a minimal record for a magnetic handshake that reported
 * no model. Flags and whole numbers are widened to long and ranges to double, so each field goes
 * through one of a few Add overloads.
 */
#include "cli/instrument_report.h"

#include "device/instrument_models.h"
#include "device/mag_instru.h"
#include "device/ohs_instru.h"

namespace quorvel::cli {

void AddInstrumentReport(const CMagInstru& m, CReportWriter* r) {
    r->Add("port", m.portName);
    r->Add("family", std::string("magnetic"));
    r->Add("model", long{m.modelIndex});
    // identified is 1 only in this record; the overhead and unreported records write 0.
    r->Add("identified", long{1});
    r->Add("model_name", MagModelName(m.modelIndex));
    // "B-short" needs command set B; shortReplies is ignored under C.
    r->Add("command_set", std::string(m.cmdSetB ? (m.shortReplies ? "B-short" : "B") : "C"));
    r->Add("has_stir", long{m.hasStir});
    r->Add("has_heat", long{m.hasHeat});
    r->Add("has_heat_mode", long{m.hasHeatMode});
    r->Add("has_timer", long{m.hasTimer});
    r->Add("speed_min", long{m.speedMin});
    r->Add("speed_max", long{m.speedMax});
    r->Add("speed_grain", long{m.speedGrain});
    r->Add("temp_min", double{m.tempMin});
    r->Add("temp_max", double{m.tempMax});
    r->Add("temp_grain", double{m.tempGrain});
    r->Add("hours_min", double{m.hoursMin});
    r->Add("hours_max", double{m.hoursMax});
    r->Add("minutes_min", double{m.minutesMin});
    r->Add("minutes_max", double{m.minutesMax});
}

// Model -1 and family "unknown" mark a record that has no ability or range fields.
void AddUnreportedModel(const CMagInstru& m, CReportWriter* r) {
    r->Add("port", m.portName);
    // An overhead stirrer answers the handshake too: without a model it may be either.
    r->Add("family", std::string("unknown"));
    r->Add("model", long{-1});
    r->Add("identified", long{0});
    r->Add("model_name", std::string("model not reported"));
}

void AddInstrumentReport(const COhSInstru& o, CReportWriter* r) {
    r->Add("port", o.portName);
    r->Add("family", std::string("overhead"));
    r->Add("model", long{o.modelIndex});
    r->Add("identified", long{0});
    r->Add("model_name", OhsModelName(o.modelIndex));
    r->Add("command_set", std::string(o.cmdSetB ? "B" : "C"));
    r->Add("has_stir", long{o.hasStir});
    r->Add("has_aux", long{o.hasAux});
    r->Add("has_timer", long{o.hasTimer});
    // hasLevel3 wins over hasLevel2, and neither gives 0.
    r->Add("levels", long{o.hasLevel3 ? 3 : (o.hasLevel2 ? 2 : 0)});
    r->Add("speed_min", long{o.speedMin});
    r->Add("speed_max", long{o.speedMax});
    r->Add("hours_min", double{o.hoursMin});
    r->Add("hours_max", double{o.hoursMax});
    r->Add("minutes_min", double{o.minutesMin});
    r->Add("minutes_max", double{o.minutesMax});
}

}  // namespace quorvel::cli
