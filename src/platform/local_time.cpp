/*
 * Converts clock seconds into local calendar fields and prints them as text. LocalTimeOf goes
 * through localtime_r, and each Format function prints the fields of any CLocalTime zero-padded.
 */
#include "platform/local_time.h"

#include <cstdio>
#include <ctime>

namespace quorvel {

int64_t NowSeconds() {
    return static_cast<int64_t>(std::time(nullptr));
}

CLocalTime LocalTimeOf(int64_t secondsSinceEpoch) {
    const std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm tm{};
    // A time localtime_r cannot convert gives the all-zero CLocalTime. tm counts years from 1900
    // and months from 0, hence the offsets.
    if (localtime_r(&t, &tm) == nullptr) return {};
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

CLocalTime LocalNow() {
    return LocalTimeOf(NowSeconds());
}

std::string FormatDate(const CLocalTime& t) {
    char text[48];
    std::snprintf(text, sizeof text, "%d/%02d/%02d", t.year, t.month, t.day);
    return text;
}

std::string FormatTime(const CLocalTime& t) {
    char text[48];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return text;
}

std::string FormatDateTime(const CLocalTime& t) {
    return FormatDate(t) + " " + FormatTime(t);
}

std::string FormatFileStamp(const CLocalTime& t) {
    char text[64];
    std::snprintf(text, sizeof text, "%d-%02d-%02d_%02d-%02d-%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return text;
}

}  // namespace quorvel
