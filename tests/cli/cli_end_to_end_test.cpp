#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>

#include "engine/step_mng.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace quorvel {
namespace {

using test::CChildProcess;
using ::testing::HasSubstr;

const std::string kBin = QUORVEL_BIN_DIR;

// A simulator process and the port it prints.
struct CSimProcess {
    explicit CSimProcess(std::vector<std::string> args)
        : process(Command(std::move(args))), port(process.ReadLine()) {}
    static std::vector<std::string> Command(std::vector<std::string> args) {
        args.insert(args.begin(), kBin + "quorvel-sim");
        return args;
    }
    CChildProcess process;
    std::string port;
};

int Cli(std::vector<std::string> args, std::string* out, std::string* err = nullptr,
        int timeoutMs = 60000) {
    args.insert(args.begin(), kBin + "quorvel-cli");
    CChildProcess cli(args);
    return cli.Wait(timeoutMs, out, err);
}

TEST(CliEndToEnd, ScanReportsTheModelTheInstrumentNames) {
    CSimProcess sim({"--model", "5"});
    std::string out;
    ASSERT_EQ(Cli({"scan", "--port", sim.port}, &out), 0);
    EXPECT_THAT(out, HasSubstr("model=5\nidentified=1\nmodel_name=Lumo-6\ncommand_set=C\n"));
    EXPECT_THAT(out, HasSubstr("has_heat=0\n"));
    ASSERT_EQ(Cli({"scan", "--port", sim.port, "--json"}, &out), 0);
    EXPECT_THAT(out, HasSubstr("\"model\": 5, \"identified\": 1"));
}

TEST(CliEndToEnd, ScanWithoutAnInstrumentSaysWhy) {
    std::string out, err;
    EXPECT_EQ(Cli({"scan", "--port", "/nonexistent/ttyQ7"}, &out, &err), 1);
    EXPECT_THAT(err, HasSubstr("skipped /nonexistent/ttyQ7: no such device"));
    EXPECT_EQ(out, "");
    EXPECT_EQ(Cli({"scan", "--family", "overhead", "--model", "9"}, &out, &err), 2);
}

TEST(CliEndToEnd, ARunCompletesAndWritesItsSamples) {
    test::CTempDir dir;
    CMagStepMng program;
    program.AppendStep(MagStepPrm{2.0f, 300, 40.0f, 0.0f, 1});
    ASSERT_EQ(program.SaveProgram(dir.File("two.proc")), 0);
    CSimProcess sim({"--model", "9"});
    std::string out;
    ASSERT_EQ(Cli({"run", dir.File("two.proc"), "--port", sim.port, "--csv", dir.File("run.csv"),
                   "--lang", "en"},
                  &out),
              0);
    EXPECT_THAT(out, HasSubstr("\t300\t"));
    EXPECT_THAT(out, HasSubstr("outcome=completed\n"));
    const std::string csv = dir.Read("run.csv");
    EXPECT_THAT(csv, HasSubstr(",300,"));
    EXPECT_EQ(csv.substr(csv.size() - 2), "\n\n");
}

TEST(CliEndToEnd, AProgramOutsideTheModelsRangesIsRefusedWithTheStationsText) {
    test::CTempDir dir;
    CMagStepMng program;
    program.AppendStep(MagStepPrm{2.0f, 3000, 40.0f, 0.0f, 1});
    ASSERT_EQ(program.SaveProgram(dir.File("fast.proc")), 0);
    CSimProcess sim({"--model", "9"});
    std::string out, err;
    EXPECT_EQ(Cli({"run", dir.File("fast.proc"), "--port", sim.port, "--lang", "en"}, &out, &err),
              4);
    EXPECT_THAT(err, HasSubstr("1500"));
    EXPECT_EQ(Cli({"run", dir.File("missing.proc"), "--port", sim.port}, &out, &err), 4);
}

TEST(CliEndToEnd, ASignalStopsTheProgramSwitchesEverythingOffAndKeepsTheSamples) {
    test::CTempDir dir;
    CMagStepMng program;
    program.AppendStep(MagStepPrm{600.0f, 300, 40.0f, 0.0f, 1});
    ASSERT_EQ(program.SaveProgram(dir.File("long.proc")), 0);
    CSimProcess sim({"--model", "9", "--transcript", dir.File("wire.txt")});
    CChildProcess cli({kBin + "quorvel-cli", "run", dir.File("long.proc"), "--port", sim.port,
                       "--csv", dir.File("stopped.csv")});
    EXPECT_EQ(cli.ReadLine().rfind("time", 0), 0u);
    EXPECT_NE(cli.ReadLine(), "");  // a sample
    cli.Signal(SIGTERM);
    std::string out;
    EXPECT_EQ(cli.Wait(20000, &out), 6);
    EXPECT_THAT(out, HasSubstr("outcome=stopped"));
    EXPECT_THAT(dir.Read("stopped.csv"), HasSubstr(",300,"));
    const std::string wire = dir.Read("wire.txt");
    EXPECT_THAT(wire, HasSubstr("> FE C3 00 00 00 C3")) << "motor off";
    EXPECT_THAT(wire, HasSubstr("> FE C4 00 00 00 C4")) << "heater off";
}

TEST(CliEndToEnd, AnOverheadRecordingRunsForItsSeconds) {
    test::CTempDir dir;
    CSimProcess sim({"--family", "overhead", "--model", "3"});
    std::string out;
    ASSERT_EQ(Cli({"record", "--seconds", "2", "--family", "overhead", "--model", "3", "--port",
                   sim.port, "--csv", dir.File("aux.csv")},
                  &out),
              0);
    EXPECT_THAT(out, HasSubstr("aux_state"));
    EXPECT_THAT(out, HasSubstr("outcome=completed"));
    EXPECT_NE(dir.Read("aux.csv"), "");
    EXPECT_EQ(Cli({"record", "--seconds", "2", "--family", "overhead", "--port", sim.port}, &out),
              2)
        << "overhead stirrers need --model";
}

}  // namespace
}  // namespace quorvel
