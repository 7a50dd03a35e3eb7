#pragma once

#include <string>

#include "device/frame_com_proc.h"

namespace quorvel::cli {

// What names the instrument on channel beyond this run: its stable port name where there
// is one, else its port.
std::string InstrumentKey(const CFrameComProc& channel);

// The settings section of the alarm thresholds of the instrument on channel: the
// station's, where the station remembers an instrument of the family on that port, else
// one of its own named after InstrumentKey.
std::string InstrumentAlarmSection(const CFrameComProc& channel, bool magnetic);

}  // namespace quorvel::cli
