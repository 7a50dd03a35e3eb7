#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// The station's own settings in "SoftParameter.ini", apart from the operator's values.
inline constexpr std::string_view kStationSection = "Station";
inline constexpr std::string_view kLinkGraceKey = "LinkGraceSeconds";
inline constexpr int kDefaultLinkGraceSeconds = 60;
inline constexpr int kMaxLinkGraceSeconds = 24 * 3600;

// How long a run keeps retrying an instrument that stopped answering, in seconds, from
// progDir (with its trailing '/') + "SoftParameter.ini": 60 when missing; 0 ends a run at
// the first failed command, as before; values beyond a day are taken as a day, negative
// ones as 0.
int ReadLinkGraceSeconds(const std::string& progDir);

// How close the plate must come to a waiting program step's temperature, in tenths of a
// degree (20 when missing; 1 to 500), and how long such a step waits at most, in minutes
// (120 when missing; 0 to a week), from the same file.
inline constexpr std::string_view kWaitToleranceKey = "WaitToleranceTenths";
inline constexpr std::string_view kMaxWaitKey = "MaxWaitMinutes";
inline constexpr int kDefaultWaitToleranceTenths = 20;
inline constexpr int kDefaultMaxWaitMinutes = 120;
int ReadWaitToleranceTenths(const std::string& progDir);
int ReadMaxWaitMinutes(const std::string& progDir);

}  // namespace quorvel
