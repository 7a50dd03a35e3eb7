/*
 * Appends to progDir, which therefore must end with '/'.
 */
#include "app/station_folders.h"

namespace quorvel {

CStationFolders StationFolders(const std::string& progDir) {
    return {progDir, progDir + "log/", progDir + "SoftParameter.ini"};
}

}  // namespace quorvel
