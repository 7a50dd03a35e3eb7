/*
 * Decides where settings, traffic logs, run journals and read-only data live. LookUpPlaceFacts
 * gathers the facts from the program folder, the environment and the password database.
 * DecideFilePlaces turns those facts into folders without touching the system, so it can be fed
 * any facts. FilePlaces runs both once and keeps the result.
 */
#include "platform/file_places.h"

#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "platform/program_dir.h"

namespace quorvel {

namespace {

constexpr const char* kAppFolder = "quorvel/";

bool IsAbsolute(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

std::string WithSlash(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

// An XDG base folder: the variable when it holds an absolute path (the only kind the
// standard allows), else its default under the home folder.
std::string BaseFolder(const std::string& variable, const std::string& home,
                       const char* defaultBelowHome) {
    // A relative or empty variable is ignored: with home "/home/u" and XDG_CONFIG_HOME unset, this
    // gives "/home/u/.config/".
    if (IsAbsolute(variable)) return WithSlash(variable);
    return WithSlash(home) + defaultBelowHome;
}

std::string SharedDataDir(const std::string& programDir) {
    const std::filesystem::path shared =
        std::filesystem::path(programDir + "../share/quorvel/").lexically_normal();
    return WithSlash(shared.string());
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

std::string HomeFolder() {
    const std::string home = Environment("HOME");
    // HOME is used when it is absolute; otherwise the password entry of the real user, and an
    // empty string when neither holds an absolute path.
    if (IsAbsolute(home)) return home;
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr && IsAbsolute(entry->pw_dir) ? entry->pw_dir : std::string();
}

}  // namespace

CFilePlaces DecideFilePlaces(const CPlaceFacts& facts) {
    CFilePlaces places;
    // Shared data counts only when no language/ or BkPic/ folder sits beside the program, so a
    // portable copy uses its own data even where an installed copy exists.
    const bool installed = !facts.dataBesideProgram && facts.sharedDataInstalled;
    places.dataDir = installed ? SharedDataDir(facts.programDir) : facts.programDir;
    // Without an absolute home, the XDG folders can be built only when both variables are
    // absolute; otherwise everything falls back beside the program, whether or not that folder is
    // writable.
    const bool noHome = !IsAbsolute(facts.home) &&
                        !(IsAbsolute(facts.xdgConfigHome) && IsAbsolute(facts.xdgStateHome));
    places.besideProgram = (!installed && facts.programDirWritable) || noHome;
    if (places.besideProgram) {
        places.configDir = facts.programDir;
        places.logDir = facts.programDir + "log/";
        places.journalDir = facts.programDir + "runs/";
        return places;
    }
    // With HOME "/home/u" and no XDG variables, settings go to "/home/u/.config/quorvel/", logs to
    // "/home/u/.local/state/quorvel/log/" and journals to ".../runs/".
    places.configDir = BaseFolder(facts.xdgConfigHome, facts.home, ".config/") + kAppFolder;
    const std::string state =
        BaseFolder(facts.xdgStateHome, facts.home, ".local/state/") + kAppFolder;
    places.logDir = state + "log/";
    places.journalDir = state + "runs/";
    return places;
}

CPlaceFacts LookUpPlaceFacts(const std::string& programDir) {
    CPlaceFacts facts;
    facts.programDir = programDir;
    facts.programDirWritable = access(programDir.c_str(), W_OK) == 0;
    facts.dataBesideProgram =
        IsDirectory(programDir + "language") || IsDirectory(programDir + "BkPic");
    facts.sharedDataInstalled = IsDirectory(SharedDataDir(programDir));
    facts.xdgConfigHome = Environment("XDG_CONFIG_HOME");
    facts.xdgStateHome = Environment("XDG_STATE_HOME");
    facts.home = HomeFolder();
    return facts;
}

const CFilePlaces& FilePlaces() {
    // A function-local static, built at the first call only, so later changes to the environment
    // do not move the files.
    static const CFilePlaces places = DecideFilePlaces(LookUpPlaceFacts(ProgramDir()));
    return places;
}

std::string DescribeFilePlaces(const CFilePlaces& places) {
    return "  settings (SoftParameter.ini, language.set)  " + places.configDir +
           "\n  traffic logs                                " + places.logDir +
           "\n  run journals                                " + places.journalDir +
           "\n  texts and pictures (language/, BkPic/)      " + places.dataDir + "\n";
}

}  // namespace quorvel
