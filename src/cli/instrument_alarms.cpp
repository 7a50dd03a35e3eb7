/*
 * Builds the alarm settings section of an instrument from its port and a stable path.
 */
#include "cli/instrument_alarms.h"

#include "platform/file_places.h"
#include "platform/instrument_choices.h"

namespace quorvel::cli {

std::string InstrumentKey(const CFrameComProc& channel) {
    // An empty StablePath falls back to portName.
    return channel.StablePath().empty() ? channel.portName : channel.StablePath();
}

std::string InstrumentAlarmSection(const CFrameComProc& channel, bool magnetic) {
    return AlarmSectionFor(FilePlaces().configDir, magnetic, channel.portName,
                           InstrumentKey(channel));
}

}  // namespace quorvel::cli
