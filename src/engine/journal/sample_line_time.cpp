/*
 * Reads the leading local date and time of a sample line with sscanf and converts it to epoch
 * seconds with mktime.
 */
#include "engine/journal/sample_line_time.h"

#include <cstdio>
#include <ctime>

namespace quorvel {

int64_t SampleLineTime(const std::string& line) {
    std::tm t{};
    char comma1 = 0, comma2 = 0;
    // Both separators must be commas, so "2024/05/06 07:08:09," returns -1 because comma1 reads a
    // space.
    if (std::sscanf(line.c_str(), "%4d/%2d/%2d%c%2d:%2d:%2d%c", &t.tm_year, &t.tm_mon, &t.tm_mday,
                    &comma1, &t.tm_hour, &t.tm_min, &t.tm_sec, &comma2) != 8 ||
        comma1 != ',' || comma2 != ',') {
        return -1;
    }
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    // A value of -1 lets mktime decide daylight saving for that local date.
    t.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&t));
}

}  // namespace quorvel
