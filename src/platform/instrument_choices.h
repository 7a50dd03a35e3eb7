#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// An instrument the station reconnects at its next start, remembered in
// "SoftParameter.ini": the first magnetic stirrer in "[MagnetStir]" beside its set values,
// the first overhead stirrer in "[OverheadStir]", the further ones of each family in
// sections of their own ("[MagnetStir2]", "[OverheadStir3]", ...), in the order of their tabs.
struct CInstrumentChoice {
    std::string port;    // its stable name where there is one; empty: nothing to reconnect
    int32_t model = -1;  // -1: none chosen
    std::string name;    // the operator's name for it; empty: none given
};

inline constexpr int kMaxRememberedPerFamily = 8;

// "MagnetStir", "MagnetStir2", ... or "OverheadStir", "OverheadStir2", ... for the
// instrument at position ordinal (0-based) among those of its family.
std::string ChoiceSection(bool magnetic, int ordinal);

// The remembered instruments of a family in order, up to the last with a port (the first
// always, whatever it holds); one with an empty port keeps its place. A model outside the
// family's range reads as -1.
std::vector<CInstrumentChoice> ReadInstrumentChoices(const std::string& dir, bool magnetic);

// Writes the family's instruments by place (the index in choices). A place no instrument
// holds (a choice with no port, model or name) keeps the section it has with an empty port,
// so it is not reconnected, and gets none when it has none. 0 written, otherwise the first
// kProfile... code of profile_file.h.
int WriteInstrumentChoices(const std::string& dir, bool magnetic,
                           const std::vector<CInstrumentChoice>& choices);

// The section of the alarm thresholds of the instrument at place, which follows its
// remembered section: "Alarms" for the first magnetic stirrer and "Alarms 2" for the first
// overhead stirrer (the sections they read when thresholds went by position), "Alarms
// MagnetStir2", "Alarms OverheadStir2", ... for the further ones.
inline constexpr std::string_view kAlarmSection = "Alarms";
std::string AlarmSectionOf(bool magnetic, int place);

// The alarm section of an instrument on port that is not the station's: the station's
// section when it remembers an instrument of the family there, else one named after key
// (what names the instrument elsewhere, such as its stable port name).
std::string AlarmSectionFor(const std::string& dir, bool magnetic, const std::string& port,
                            const std::string& key);

// The instrument at place no longer remembered: a further one's section goes with all its
// values, its alarm section too; the first of the family keeps its section and set values,
// and its thresholds, without port, model or name. The code as for WriteInstrumentChoices.
int ForgetInstrumentChoice(const std::string& dir, bool magnetic, int place);

// The device a port name stands for ("ttyUSB0", "/dev/ttyUSB0" and a link to it give the
// same), so that two names of one device count as one.
std::string SerialDeviceOf(const std::string& port);

// The name under byIdDir (a link to the same device) that stays the same whichever
// adapter number the system gives the device; the port itself when there is none.
std::string StablePortName(const std::string& port,
                           const std::string& byIdDir = "/dev/serial/by-id/");

}  // namespace quorvel
