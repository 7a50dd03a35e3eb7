#pragma once

#include <string>

namespace quorvel::soak {

// MINUTES [--grace SECONDS] [--journal FOLDER] [--seed N]
struct COptions {
    double minutes = 0;
    int graceSeconds = 60;
    std::string journal;  // with its trailing '/'; a fresh temporary folder when not given
    unsigned seed = 1;
};

// False on a usage error (the caller prints the usage).
bool ParseOptions(int argc, char** argv, COptions* options);

inline constexpr const char* kUsageOptions =
    "MINUTES [--grace SECONDS] [--journal FOLDER] [--seed N]";

}  // namespace quorvel::soak
