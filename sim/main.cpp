/*
 * Runs one simulated instrument as a command-line program. It parses the options, builds an
 * overhead model for family "overhead" and a magnetic model otherwise, and wraps it in a
 * CSimDevice. It then registers each fault text, optionally opens a transcript and starts the
 * device. It prints the port path and a description, then idles until SIGINT or SIGTERM and stops
 * the device. Bad arguments or faults exit with 2, failures to open exit with 1.
 */
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>

#include <unistd.h>

#include "mag_sim_model.h"
#include "ohs_sim_model.h"
#include "sim_device.h"
#include "sim_options.h"

namespace {

// volatile sig_atomic_t is the type a signal handler may write and the main loop may safely poll.
volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int) {
    g_stop = 1;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace quorvel::sim;
    CSimCommandLine args;
    const std::string error = ParseSimCommandLine(argc, argv, &args);
    if (!error.empty()) {
        std::fprintf(stderr, "quorvel-sim: %s\nTry 'quorvel-sim --help'.\n", error.c_str());
        return 2;
    }
    if (args.help) {
        std::fputs(SimUsage(), stdout);
        return 0;
    }
    std::unique_ptr<CSimInstrument> instrument;
    // Tuning and heat lag apply only to the magnetic model; the overhead model takes just its
    // number.
    if (args.family == "overhead") {
        instrument = std::make_unique<COhsSimModel>(args.model);
    } else {
        auto magnetic = std::make_unique<CMagSimModel>(args.model, args.tuning);
        magnetic->SetHeatLag(args.heatLagSeconds);
        instrument = std::move(magnetic);
    }
    CSimDevice device(std::move(instrument), CSimOptions{args.pace, args.timeScale, args.linkPath});
    for (const auto& fault : args.faults) {
        if (!device.Faults().AddFromText(fault)) {
            std::fprintf(stderr, "quorvel-sim: cannot read fault '%s'\n", fault.c_str());
            return 2;
        }
    }
    if (!args.transcriptPath.empty() && !device.Transcript().OpenFile(args.transcriptPath)) {
        std::fprintf(stderr, "quorvel-sim: cannot open transcript %s: %s\n",
                     args.transcriptPath.c_str(), std::strerror(errno));
        return 1;
    }
    if (const int rc = device.Start(); rc != 0) {
        // Start returns an errno value, which is why strerror is applied to rc.
        std::fprintf(stderr, "quorvel-sim: cannot create the port: %s\n", std::strerror(rc));
        return 1;
    }
    // The port path goes alone on the first line and is flushed, so a caller reading stdout can
    // open the port right away.
    std::printf("%s\n", device.PortPath().c_str());
    std::printf("quorvel-sim: %s, %s%s\n", device.Instrument().Describe().c_str(),
                args.pace ? "paced at 9600 baud" : "unpaced",
                args.timeScale != 1.0 ? ", time scaled" : "");
    std::fflush(stdout);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // The flag is checked every 100 ms, so stopping can lag a signal by that much.
    while (g_stop == 0)
        usleep(100 * 1000);
    device.Stop();
    return 0;
}
