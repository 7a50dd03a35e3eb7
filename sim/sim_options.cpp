/*
 * Parses the quorvel-sim command line into CSimCommandLine and supplies the help text. Arguments
 * are read left to right, and an option that takes a value consumes the next argument even if it
 * starts with "--". The first error stops parsing and comes back as a message, with the fields set
 * so far left in out. The overhead model range is checked only after every argument is read, since
 * --family may come after --model.
 */
#include "sim_options.h"

#include <cstdlib>
#include <cstring>

namespace quorvel::sim {

const char* SimUsage() {
    return R"(Usage: quorvel-sim [options]

Plays a laboratory stirrer on a pseudo-terminal, so the station and quorvel-cli can be
tried without an instrument. The first line printed is the port path; give it to the
station through QUORVEL_PORTS, for example:

  quorvel-sim --model 9 &            # prints e.g. /tmp/quorvel-sim-Ab12Cd/ttySIM0
  QUORVEL_PORTS=/tmp/quorvel-sim-Ab12Cd/ttySIM0 quorvel-station

Options:
  --family magnetic|overhead  instrument family (default magnetic)
  --model N          model index: magnetic 0..11 (0..2 speak the B command set, 2 with
                     short replies; 3..11 the C command set), default 9; overhead 0..5
                     (0..2 B command set; 3 and 4 with three levels, 5 with two), default 4
  --pace             send replies at the real wire speed of 9600 baud
  --time-scale S     instrument time runs S times faster (timer minutes, heating), default 1
  --heat-lag SECONDS time constant of the magnetic plate's heating, default 60
  --link PATH        make the port appear at PATH (default: a new folder under /tmp)
  --transcript FILE  append every frame received (>) and sent (<) to FILE
  --max-speed RPM    magnetic: the motor tops out at RPM whatever speed is set
  --pin-temp C       magnetic: the plate reads C degrees whatever the heater does
  --fault FAULT      inject a fault: KIND[:CODE[:TIMES[:PARAM[:SKIP]]]], repeatable.
                     KIND: noreply, badchecksum, wrongecho, nak, cutshort, delay, garbage,
                     overlong, split. CODE: command code (0xC6) or any. TIMES: how many
                     requests it hits, -1 for all. PARAM: bytes or milliseconds. SKIP: how
                     many matching requests pass unharmed first.
  -h, --help         show this help

The simulated magnetic stirrer ramps its motor at 250 rpm/s, heats the plate toward the
set temperature with a 60 s lag (--heat-lag) and cools it toward 22 C when off; its timer
counts down in minutes and switches motor and heater off when it runs out. The overhead stirrer ramps
at 400 rpm/s, reports a load figure as its auxiliary reading, and starts its countdown when
a set time arrives (0 means none), stopping the motor when it runs out. Stop it with Ctrl-C.
)";
}

namespace {

// Only base 10 is read here, unlike fault codes. The range is checked on the long before
// narrowing, so values beyond int are rejected rather than wrapped.
bool ToInt(const char* text, int min, int max, int* out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || value < min || value > max) return false;
    *out = static_cast<int>(value);
    return true;
}

bool ToScale(const char* text, double* out) {
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // The negated test also rejects NaN, since every comparison with NaN is false. Infinity fails
    // the upper bound of 100000.
    if (*text == '\0' || *end != '\0' || !(value > 0.0 && value <= 100000.0)) return false;
    *out = value;
    return true;
}

bool ToNumber(const char* text, double min, double max, double* out) {
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // Both bounds are inclusive, and the negated form again rejects NaN.
    if (*text == '\0' || *end != '\0' || !(value >= min && value <= max)) return false;
    *out = value;
    return true;
}

}  // namespace

std::string ParseSimCommandLine(int argc, const char* const* argv, CSimCommandLine* out) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Help and pace are matched before the missing-value check, so they still work as the last
        // argument.
        const bool hasValue = i + 1 < argc;
        const char* value = hasValue ? argv[i + 1] : "";
        if (arg == "-h" || arg == "--help") {
            out->help = true;
        } else if (arg == "--pace") {
            out->pace = true;
        } else if (!hasValue && arg.rfind("--", 0) == 0) {
            return "option " + arg + " needs a value";
        } else if (arg == "--family") {
            out->family = value;
            if (out->family != "magnetic" && out->family != "overhead") {
                return "unknown family '" + out->family + "' (magnetic or overhead)";
            }
            ++i;
        } else if (arg == "--model") {
            // 0..11 is the magnetic range. The tighter overhead range is checked after the loop.
            if (!ToInt(value, 0, 11, &out->model)) return "model must be a number from 0 to 11";
            ++i;
            out->modelGiven = true;
        } else if (arg == "--time-scale") {
            if (!ToScale(value, &out->timeScale)) return "time scale must be a positive number";
            ++i;
        } else if (arg == "--max-speed") {
            if (!ToInt(value, 0, 65535, &out->tuning.maxSpeed))
                return "max speed must be a number of rpm from 0 to 65535";
            ++i;
        } else if (arg == "--pin-temp") {
            if (!ToNumber(value, -50.0, 500.0, &out->tuning.pinnedTemp))
                return "pinned temperature must be degrees from -50 to 500";
            ++i;
        } else if (arg == "--heat-lag") {
            // Heat lag reuses ToScale's range, so it must be above 0 and at most 100000 seconds.
            if (!ToScale(value, &out->heatLagSeconds))
                return "heat lag must be a positive number of seconds";
            ++i;
        } else if (arg == "--link") {
            // Link and transcript paths are stored as given, with no check here.
            out->linkPath = value;
            ++i;
        } else if (arg == "--transcript") {
            out->transcriptPath = value;
            ++i;
        } else if (arg == "--fault") {
            // Each fault is kept as text, in order, and not parsed here, so a malformed fault is
            // not reported by this function.
            out->faults.push_back(value);
            ++i;
        } else {
            return "unknown argument '" + arg + "'";
        }
    }
    // For overhead, the default model 9 silently becomes 4, while an explicit model above 5 is an
    // error. For example, "--family overhead" gives model 4, and "--family overhead --model 7"
    // fails.
    if (out->family == "overhead" && out->model > 5) {
        if (out->modelGiven) return "overhead models are 0 to 5";
        out->model = 4;
    }
    // An empty message means success.
    return {};
}

}  // namespace quorvel::sim
