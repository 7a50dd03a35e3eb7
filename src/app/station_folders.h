#pragma once

#include <string>

namespace quorvel {

// Where the station keeps its files. Every folder is beside the program for now, as the
// traffic log and the settings are written there.
struct CStationFolders {
    std::string program;   // ends with '/'
    std::string logs;      // ends with '/'
    std::string settings;  // the settings file
};

CStationFolders StationFolders(const std::string& progDir);

}  // namespace quorvel
