#pragma once

#include <string>

namespace quorvel {

// Where each kind of file lives; every folder ends with '/'.
struct CFilePlaces {
    std::string configDir;      // SoftParameter.ini and language.set
    std::string logDir;         // traffic logs
    std::string journalDir;     // run journals
    std::string dataDir;        // language/ and BkPic/, only read
    bool besideProgram = true;  // configDir, logDir and journalDir are beside the program
};

// What the decision depends on; LookUpPlaceFacts gathers it from the system.
struct CPlaceFacts {
    std::string programDir;  // with its trailing '/'
    bool programDirWritable = true;
    bool dataBesideProgram = true;     // programDir holds language/ or BkPic/ (a portable copy)
    bool sharedDataInstalled = false;  // programDir/../share/quorvel/ exists
    std::string xdgConfigHome;         // the environment's values; empty when unset
    std::string xdgStateHome;
    std::string home;
};

// A portable copy (its shared data beside it) keeps everything beside the program while its
// folder is writable, as it always did, so a settings file copied from elsewhere works
// there. An installed copy (shared data in ../share/quorvel/), and a portable one in a
// folder it may not write, keep settings in $XDG_CONFIG_HOME/quorvel/ and traffic logs and
// run journals in $XDG_STATE_HOME/quorvel/: they are history of this machine's runs, not
// documents, which is what the state folder is for. An installed copy goes there even when
// the user could write its folder (root and /usr/bin), so system folders never fill up.
CFilePlaces DecideFilePlaces(const CPlaceFacts& facts);

CPlaceFacts LookUpPlaceFacts(const std::string& programDir);

// The places of this program, decided once at the first call.
const CFilePlaces& FilePlaces();

// One line per kind of file and its folder, for --help texts and the About page.
std::string DescribeFilePlaces(const CFilePlaces& places);

}  // namespace quorvel
