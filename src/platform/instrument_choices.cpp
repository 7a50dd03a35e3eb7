/*
 * Reads and writes the remembered instruments of each stirrer family in the settings file, at most
 * kMaxRememberedPerFamily places per family. One table holds a family's section and key names, so
 * reading, writing and forgetting agree. ChoiceSection maps places to sections and AlarmSectionOf
 * maps them to alarm sections. Ports are compared by the device they resolve to, and
 * StablePortName turns a port into its link under the by-id folder when one exists.
 */
#include "platform/instrument_choices.h"

#include <filesystem>

#include "platform/profile_file.h"
#include "platform/program_dir.h"
#include "platform/remembered_settings.h"

namespace quorvel {

namespace {

struct CFamilyKeys {
    const char* section;
    const char* port;
    const char* model;
    const char* name;
    // Models read back outside 0 to modelCount - 1 become -1: 12 for magnetic stirrers, 6 for
    // overhead ones.
    int32_t modelCount;
};

constexpr CFamilyKeys kMagneticKeys{"MagnetStir", "MS_Port", "MS_Model", "MS_Name", 12};
constexpr CFamilyKeys kOverheadKeys{"OverheadStir", "OS_Port", "OS_Model", "OS_Name", 6};

const CFamilyKeys& KeysOf(bool magnetic) {
    return magnetic ? kMagneticKeys : kOverheadKeys;
}

std::string DevicePathOf(const std::string& port) {
    // "ttyUSB0" becomes "/dev/ttyUSB0"; an absolute path and an empty port stay as they are.
    return port.empty() || port.front() == '/' ? port : "/dev/" + port;
}

bool IsNone(const CInstrumentChoice& choice) {
    return choice.port.empty() && choice.model < 0 && choice.name.empty();
}

}  // namespace

std::string ChoiceSection(bool magnetic, int ordinal) {
    const std::string base = KeysOf(magnetic).section;
    return ordinal == 0 ? base : base + std::to_string(ordinal + 1);
}

std::string AlarmSectionOf(bool magnetic, int place) {
    const std::string first(kAlarmSection);
    // Place 0 gives "Alarms" for a magnetic stirrer and "Alarms 2" for an overhead one; place 1
    // magnetic gives "Alarms MagnetStir2".
    if (place == 0) return magnetic ? first : first + " 2";
    return first + ' ' + ChoiceSection(magnetic, place);
}

std::string AlarmSectionFor(const std::string& dir, bool magnetic, const std::string& port,
                            const std::string& key) {
    const std::string device = SerialDeviceOf(port);
    const std::vector<CInstrumentChoice> choices = ReadInstrumentChoices(dir, magnetic);
    for (size_t place = 0; place < choices.size(); ++place) {
        // The first remembered place whose port resolves to the same device wins; an empty port
        // never matches.
        if (!choices[place].port.empty() && SerialDeviceOf(choices[place].port) == device)
            return AlarmSectionOf(magnetic, static_cast<int>(place));
    }
    return std::string(kAlarmSection) + ' ' + key;
}

std::vector<CInstrumentChoice> ReadInstrumentChoices(const std::string& dir, bool magnetic) {
    const CFamilyKeys& keys = KeysOf(magnetic);
    const CProfileFile file(dir + std::string(kSettingsFileName));
    std::vector<CInstrumentChoice> choices;
    // Starting at 1 keeps the first place even without a port. Every place is read, so a gap keeps
    // the places after it: ports only at places 0 and 2 give three choices, with the middle one
    // empty.
    size_t kept = 1;
    for (int i = 0; i < kMaxRememberedPerFamily; ++i) {
        const std::string section = ChoiceSection(magnetic, i);
        CInstrumentChoice choice;
        choice.port = file.GetString(section, keys.port, "");
        const int32_t model = file.GetInt(section, keys.model, -1);
        choice.model = model >= 0 && model < keys.modelCount ? model : -1;
        choice.name = file.GetString(section, keys.name, "");
        choices.push_back(std::move(choice));
        if (!choices.back().port.empty()) kept = choices.size();
    }
    choices.resize(kept);
    return choices;
}

int WriteInstrumentChoices(const std::string& dir, bool magnetic,
                           const std::vector<CInstrumentChoice>& choices) {
    if (!EnsureDirectory(dir)) return kProfileNotWritten;
    const CFamilyKeys& keys = KeysOf(magnetic);
    CProfileFile file(dir + std::string(kSettingsFileName));
    int result = kProfileWritten;
    for (int i = 0; i < kMaxRememberedPerFamily; ++i) {
        const std::string section = ChoiceSection(magnetic, i);
        const CInstrumentChoice none;
        // Places past the end of choices are written as holding no instrument.
        const CInstrumentChoice& choice = i < static_cast<int>(choices.size()) ? choices[i] : none;
        // A place no instrument holds gets no section; one it had loses only its port.
        if (i > 0 && IsNone(choice) && file.GetString(section, keys.port, "").empty()) continue;
        const std::vector<CProfileEntry> entries{
            {keys.port, choice.port},
            {keys.model, std::to_string(choice.model)},
            {keys.name, choice.name},
        };
        const int written = file.WriteStrings(section, entries);
        // Later sections are still written after a failure; the caller sees the code of the first
        // failure.
        if (result == kProfileWritten) result = written;
    }
    return result;
}

int ForgetInstrumentChoice(const std::string& dir, bool magnetic, int place) {
    // A further place is removed outright; when removing its choice section fails, its alarm
    // section is left in place.
    if (place > 0) {
        CProfileFile file(dir + std::string(kSettingsFileName));
        const int removed = file.RemoveSection(ChoiceSection(magnetic, place));
        if (removed != kProfileWritten) return removed;
        return file.RemoveSection(AlarmSectionOf(magnetic, place));
    }
    // The read list always holds the first place, so front() refers to it; rewriting the family
    // keeps the other places as they were read.
    std::vector<CInstrumentChoice> choices = ReadInstrumentChoices(dir, magnetic);
    choices.front() = CInstrumentChoice{};
    return WriteInstrumentChoices(dir, magnetic, choices);
}

std::string SerialDeviceOf(const std::string& port) {
    std::error_code error;
    // weakly_canonical follows links, so a by-id link and "ttyUSB0" resolve to the same path; when
    // resolving fails, the plain device path is used.
    const auto device = std::filesystem::weakly_canonical(DevicePathOf(port), error);
    return error ? DevicePathOf(port) : device.string();
}

std::string StablePortName(const std::string& port, const std::string& byIdDir) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path device = fs::weakly_canonical(DevicePathOf(port), error);
    if (error) return port;
    // A missing byIdDir sets error and yields no entries, so the port comes back unchanged;
    // otherwise the first entry met that resolves to the device wins.
    for (const auto& entry : fs::directory_iterator(byIdDir, error)) {
        std::error_code linkError;
        if (fs::weakly_canonical(entry.path(), linkError) == device && !linkError)
            return entry.path().string();
    }
    return port;
}

}  // namespace quorvel
