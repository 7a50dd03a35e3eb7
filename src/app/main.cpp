/*
 * Entry point of the station. It first scans the arguments for help, version and install-check
 * requests, each of which prints and exits before any window exists. Otherwise it creates the
 * QApplication, lets the application object run its start-up and main window, and always calls
 * ExitInstance afterwards. Arguments it does not know are left for QApplication to see.
 */
#include <QApplication>
#include <cstdio>
#include <cstring>

#include "app/install_check.h"
#include "app/quorvel_app.h"
#include "platform/file_places.h"
#include "platform/program_version.h"

namespace {

// The usage text ends by introducing the file places, which the help branch prints straight after
// it.
const char kUsage[] = R"(Usage: quorvel-station [--help | --version | --check-install]

The Quorvel control station for laboratory stirrers. At start it reconnects the overhead
stirrer to the port it used last time (if one was connected and it still answers), then
probes the serial ports for a magnetic stirrer (the ports of 'quorvel-cli ports': first
those named in QUORVEL_PORTS, colon-separated, then this machine's serial ports),
identifies its model and opens its window. An overhead stirrer is connected on the
"Overhead stirrer" tab: choose its port and model, then press Connect. Only one copy runs
at a time. Ctrl-C or SIGTERM closes it as its close button does, without the question:
whatever runs on either stirrer is switched off first.

Without an instrument, start the simulators and name their ports:

  quorvel-sim --model 9 &                 # prints its port, e.g. /tmp/quorvel-sim-Ab12Cd/ttySIM0
  quorvel-sim --family overhead --model 3 &             # e.g. /tmp/quorvel-sim-Ef34Gh/ttySIM0
  QUORVEL_PORTS=/tmp/quorvel-sim-Ab12Cd/ttySIM0:/tmp/quorvel-sim-Ef34Gh/ttySIM0 quorvel-station

--version prints the version. --check-install checks, without a window, that this copy finds its texts and pictures
and can write its settings and logs (exit status 0 when it can).

Where this copy keeps its files (SoftParameter.ini holds the last set values and the
overhead stirrer's port and model):
)";

}  // namespace

int main(int argc, char** argv) {
    // Arguments are checked in order and the first recognised one wins, so "--version --help"
    // prints only the version.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            std::fputs(quorvel::DescribeFilePlaces(quorvel::FilePlaces()).c_str(), stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("quorvel-station %s\n", quorvel::kProgramVersion);
            return 0;
        }
        if (std::strcmp(argv[i], "--check-install") == 0) {
            // A QCoreApplication, not a QApplication, so the check needs no display; it lives
            // until the check returns, while QImage loads its image plug-ins.
            const QCoreApplication application(argc, argv);  // image plug-ins, no display
            return quorvel::CheckInstall(quorvel::FilePlaces(), stdout);
        }
    }
    QApplication application(argc, argv);
    quorvel::CQuorvelApp& app = quorvel::TheApp();
    // InitInstance returns 0 even when start-up stops early; ExitInstance is still called and
    // decides for itself what to release.
    const int result = app.InitInstance();
    app.ExitInstance();
    return result;
}
