#pragma once

#include "cli/report_writer.h"

namespace quorvel {
class CMagInstru;
class COhSInstru;
}  // namespace quorvel

namespace quorvel::cli {

// The model and what it can do, as the scan prints them.
void AddInstrumentReport(const CMagInstru& instrument, bool identified, CReportWriter* report);
void AddInstrumentReport(const COhSInstru& instrument, CReportWriter* report);

}  // namespace quorvel::cli
