#pragma once

#include "cli/report_writer.h"

namespace quorvel {
class CMagInstru;
class COhSInstru;
}  // namespace quorvel

namespace quorvel::cli {

// The model and what it can do, as the scan prints them.
// A magnetic stirrer that named its model.
void AddInstrumentReport(const CMagInstru& instrument, CReportWriter* report);
// One that did not: its port and that its model is unknown, nothing that depends on it.
void AddUnreportedModel(const CMagInstru& instrument, CReportWriter* report);
void AddInstrumentReport(const COhSInstru& instrument, CReportWriter* report);

}  // namespace quorvel::cli
