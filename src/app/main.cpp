#include <QApplication>
#include <cstdio>
#include <cstring>

#include "app/quorvel_app.h"

namespace {

const char kUsage[] = R"(Usage: quorvel-station [--help]

The Quorvel control station for laboratory stirrers. At start it probes the serial ports
for a magnetic stirrer (the ports of 'quorvel-cli ports': first those named in
QUORVEL_PORTS, colon-separated, then this machine's serial ports), identifies its model and
opens its window. Only one copy runs at a time. Ctrl-C or SIGTERM closes it as its close
button does, without the question: whatever runs is switched off first.

Beside the program: language/ (the text table), BkPic/ (pictures), log/ (traffic logs),
SoftParameter.ini (the last set values) and language.set (the language choice).
Without an instrument, start the simulator and name its port:

  quorvel-sim --model 9 &                 # prints its port, e.g. /tmp/quorvel-sim-Ab12Cd/ttySIM0
  QUORVEL_PORTS=/tmp/quorvel-sim-Ab12Cd/ttySIM0 quorvel-station
)";

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    QApplication application(argc, argv);
    quorvel::CQuorvelApp& app = quorvel::TheApp();
    const int result = app.InitInstance();
    app.ExitInstance();
    return result;
}
