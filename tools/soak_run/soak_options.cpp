/*
 * Parses the soak's command line into COptions: the minutes come first, then name/value pairs. An
 * unknown name fails, and when no journal folder is given a fresh one is made with mkdtemp.
 */
#include "soak_options.h"

#include <stdlib.h>

#include <cstdlib>

namespace quorvel::soak {

bool ParseOptions(int argc, char** argv, COptions* options) {
    if (argc < 2) return false;
    options->minutes = std::atof(argv[1]);
    // A final name that has no value is ignored.
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--grace") {
            options->graceSeconds = std::atoi(argv[i + 1]);
        } else if (name == "--journal") {
            options->journal = std::string(argv[i + 1]) + "/";
        } else if (name == "--seed") {
            options->seed = static_cast<unsigned>(std::atoi(argv[i + 1]));
        } else {
            return false;
        }
    }
    if (options->journal.empty()) {
        char pattern[] = "/tmp/quorvel-soak-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return false;
        options->journal = std::string(pattern) + "/";
    }
    // atof gives 0 for text that is not a number, so a bad MINUTES argument also fails here.
    return options->minutes > 0;
}

}  // namespace quorvel::soak
