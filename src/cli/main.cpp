/*
 * Dispatches the first argument to one of the tool's commands. No argument, --help or -h prints
 * the usage text followed by where the station's files are, and --version prints the version. A
 * known command name has the whole command line parsed against that command's grammar, then either
 * prints the command's own help or runs the command and returns its status; any other first
 * argument is an unknown command.
 */
#include <cstdio>
#include <cstring>

#include "cli/cli_args.h"
#include "cli/connect_instrument.h"
#include "cli/run_command.h"
#include "cli/scan_command.h"
#ifdef QUORVEL_REMOTE_SERVE
#include "cli/serve_command.h"
#endif
#include "platform/file_places.h"
#include "platform/program_version.h"

namespace {

using namespace quorvel::cli;

// One row of the command table: the name matched against the first argument, the grammar its
// options are parsed with, its help text, and the function whose return value becomes the exit
// status.
struct CCommand {
    const char* name;
    const CCliGrammar* grammar;
    const char* help;
    int (*run)(const CCliArgs&);
};

const CCommand kCommands[] = {
    {"ports", &kPortsGrammar, kPortsHelp, RunPorts},
    {"scan", &kScanGrammar, kScanHelp, RunScan},
    {"run", &kRunGrammar, kRunHelp, RunProgram},
    {"record", &kRecordGrammar, kRecordHelp, RunRecording},
#ifdef QUORVEL_REMOTE_SERVE
    {"serve", &kServeGrammar, kServeHelp, RunServe},
#endif
};

const char kUsage[] = R"(Usage: quorvel-cli COMMAND [options]

The station's command-line tool: the same channel, protocol and logs as the station,
without the window.

Commands:
  ports    list the serial ports the station scans, in scan order
  scan     find the instrument and print its model, functions and ranges
  run      run a step program unattended, print its samples, write them as CSV
  record   record samples for a number of seconds, print them, write them as CSV
  serve    serve the instruments for remote control by lab automation (SiLA 2)

'quorvel-cli COMMAND --help' tells more about a command; 'quorvel-cli --version' prints
the version.
Ports named in QUORVEL_PORTS (colon-separated) are tried first, e.g. a simulator's port.

Where the station's files are (the tool writes its traffic logs there too):
)";

}  // namespace

int main(int argc, char** argv) {
    // With no argument the usage goes to standard error and counts as a usage error; asked for
    // with --help or -h it goes to standard output and the status is success.
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        FILE* out = argc < 2 ? stderr : stdout;
        std::fputs(kUsage, out);
        std::fputs(quorvel::DescribeFilePlaces(quorvel::FilePlaces()).c_str(), out);
        return argc < 2 ? kExitUsage : kExitOk;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("quorvel-cli %s\n", quorvel::kProgramVersion);
        return kExitOk;
    }
    for (const auto& command : kCommands) {
        if (std::strcmp(argv[1], command.name) != 0) continue;
        CCliArgs args;
        const std::string error = ParseCliArgs(argc, argv, *command.grammar, &args);
        if (!error.empty()) {
            std::fprintf(stderr, "quorvel-cli %s: %s\nTry 'quorvel-cli %s --help'.\n", command.name,
                         error.c_str(), command.name);
            return kExitUsage;
        }
        // Checked only after parsing succeeded: a command line the grammar rejects gets the error
        // message even when it also holds --help.
        if (args.Has("--help")) {
            std::fputs(command.help, stdout);
            return kExitOk;
        }
        return command.run(args);
    }
    std::fprintf(stderr, "quorvel-cli: unknown command '%s'\nTry 'quorvel-cli --help'.\n", argv[1]);
    return kExitUsage;
}
