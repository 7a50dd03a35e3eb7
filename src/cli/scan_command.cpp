/*
 * Carries out the 'ports' and 'scan' commands. 'ports' prints the serial port list. 'scan'
 * connects to one named port or to each listed port. For a magnetic stirrer it asks for the model;
 * for an overhead stirrer it applies the model given. It then prints one key=value or JSON report
 * per instrument. RunScan picks the path from --family and --model. Each path connects first, sets
 * the model next and builds the report last, so the report's functions and ranges follow the model
 * that was applied.
 */
#include "cli/scan_command.h"

#include <cstdio>

#include "cli/connect_instrument.h"
#include "cli/instrument_report.h"
#include "device/instrument_models.h"
#include "device/mag_instru.h"
#include "device/ohs_instru.h"
#include "platform/serial_port_list.h"

namespace quorvel::cli {

// The first list holds the options that take a value, the second the flags; 'ports' accepts only
// --help.
const CCliGrammar kPortsGrammar{{}, {"--help"}};
const char kPortsHelp[] = R"(Usage: quorvel-cli ports

Prints the serial ports the station scans, one a line, in the order it tries them: first
the ports named in QUORVEL_PORTS (colon-separated names or absolute paths, e.g. a
simulator's port), then this machine's serial ports.
)";

const CCliGrammar kScanGrammar{{"--port", "--family", "--model"}, {"--json", "--help"}};
const char kScanHelp[] =
    R"(Usage: quorvel-cli scan [--port NAME] [--json] [--family overhead --model N]

Finds the instruments as the station does: sends the handshake to the named port, or to
every port of 'quorvel-cli ports', then reads each answering stirrer's identification and
prints what it found, one key=value a line (--json: one JSON object a line), a blank line
between two instruments:
port, family, model (the index the station uses), identified (1 when its bytes named the
model), model_name, command_set (B, B-short or C), the functions it has and the ranges of
its set values. An instrument that does not report its model is listed with family=unknown,
model=-1, identified=0 and model_name "model not reported", and nothing more (an overhead
stirrer answers so too): its functions depend
on the model ('quorvel-cli run' and 'record' then need --model).

Overhead stirrers cannot identify themselves: give --family overhead and --model 0..5
(default 4). Ports another program holds are left alone; the reason goes to stderr.
The traffic is logged in the traffic log folder that 'quorvel-cli --help' names.

Exit status: 0 an instrument answered, 1 none did, 2 bad arguments, 3 no log folder.
)";

// Ignores its arguments and prints the ports in the order ListSerialPorts gives them; it returns 0
// even when the list is empty.
int RunPorts(const CCliArgs&) {
    for (const auto& port : ListSerialPorts())
        std::printf("%s\n", port.c_str());
    return kExitOk;
}

namespace {

void ReportMagnetic(CMagInstru& instrument, bool json) {
    CReportWriter report;
    // An unreported model still yields a report, with the unreported-model entries and a warning
    // on stderr; the scan still counts that instrument as one that answered.
    if (instrument.IdentifyModel() != 0 || instrument.modelIndex < 0) {
        std::fprintf(stderr,
                     "quorvel-cli: the instrument did not report its model; 'quorvel-cli run' "
                     "and 'record' need it given with --model N\n");
        AddUnreportedModel(instrument, &report);
    } else {
        // The model is applied before the report is built, so the functions and ranges listed are
        // those of the identified model.
        SetMagModel(instrument, instrument.modelIndex);
        AddInstrumentReport(instrument, &report);
    }
    report.Print(stdout, json);
}

int ScanMagnetic(const std::string& port, bool json) {
    CMagInstru instrument;
    // A failed connection returns its own status and prints nothing to stdout.
    if (const int rc = ConnectInstrument(instrument, port); rc != kExitOk) return rc;
    ReportMagnetic(instrument, json);
    return kExitOk;
}

// Every port of the list, each instrument that answers reported; 0 when one did.
int ScanEveryPort(bool json) {
    int found = 0;
    int last = kExitNoInstrument;
    for (const std::string& port : ListSerialPorts()) {
        CMagInstru instrument;
        last = ConnectInstrument(instrument, port);
        // A failure to open the traffic log ends the whole scan; any other failure on a port just
        // skips that port.
        if (last == kExitLogFailed) return last;
        if (last != kExitOk) continue;
        // In key=value mode a blank line goes before every instrument after the first; JSON
        // objects need no separator because each takes one line.
        if (found++ > 0 && !json) std::printf("\n");
        ReportMagnetic(instrument, json);
    }
    if (found > 0) return kExitOk;
    std::fprintf(stderr, "quorvel-cli: no instrument answered on any serial port\n");
    return kExitNoInstrument;
}

int ScanOverhead(const std::string& port, int model, bool json) {
    COhSInstru instrument;
    if (const int rc = ConnectInstrument(instrument, port); rc != kExitOk) return rc;
    // The overhead model is applied as given, with no question to the instrument.
    SetOhsModel(instrument, model);
    CReportWriter report;
    AddInstrumentReport(instrument, &report);
    report.Print(stdout, json);
    return kExitOk;
}

}  // namespace

int RunScan(const CCliArgs& args) {
    const std::string family = args.Value("--family", "magnetic");
    const bool modelGiven = args.values.count("--model") != 0;
    // Only the magnetic family without --model identifies the stirrer. A magnetic family with
    // --model goes on to the usage error below, because the family is not "overhead".
    if (family == "magnetic" && !modelGiven) {
        const std::string port = args.Value("--port");
        return port.empty() ? ScanEveryPort(args.Has("--json"))
                            : ScanMagnetic(port, args.Has("--json"));
    }
    long model = -1;
    // For the overhead family, a given --model must parse as a whole number from 0 to 5; any other
    // family is a usage error.
    if (family != "overhead" ||
        (modelGiven && !ParseWholeNumber(args.Value("--model"), 0, 5, &model))) {
        std::fprintf(stderr,
                     "quorvel-cli: use --family magnetic, or --family overhead with "
                     "--model 0 to 5 (magnetic stirrers report their model)\n");
        return kExitUsage;
    }
    return ScanOverhead(args.Value("--port"), static_cast<int>(model), args.Has("--json"));
}

}  // namespace quorvel::cli
