#pragma once

#include <cstdint>
#include <string>

namespace quorvel {

struct CLocalTime {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

int64_t NowSeconds();  // seconds since 1970-01-01 00:00 UTC
CLocalTime LocalTimeOf(int64_t secondsSinceEpoch);
CLocalTime LocalNow();

// "2024/03/07" and "09:05:01".
std::string FormatDate(const CLocalTime& t);
std::string FormatTime(const CLocalTime& t);
// "2024/03/07 09:05:01": the stamp of log lines and of a run's start.
std::string FormatDateTime(const CLocalTime& t);
// "2024-03-07_09-05-01": the stamp in traffic-log file names.
std::string FormatFileStamp(const CLocalTime& t);

}  // namespace quorvel
