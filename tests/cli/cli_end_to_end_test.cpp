/*
 * Runs the built quorvel-cli and quorvel-sim binaries as child processes and checks what the tool
 * prints, writes and sends for its scan, run and record commands. Each test starts one or more
 * simulators, each announcing the port it listens on, then runs the tool against that port. The
 * tests then match its exit status, standard output, standard error and files: CSV exports,
 * journal folders, simulator transcripts and traffic logs. Helpers split text into lines, extract
 * request frames from transcripts and logs, copy the tool into portable or installed layouts, and
 * run it on a pseudo-terminal. The unattended and late-reply cases run their tool processes on
 * parallel threads, each with its own files.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/program/step_mng.h"
#include "platform/clock.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace quorvel {
namespace {

using test::CChildProcess;
using ::testing::HasSubstr;
using ::testing::Not;

// The build supplies the folder holding both binaries; tool names are appended to it directly, so
// it must end in a path separator.
const std::string kBin = QUORVEL_BIN_DIR;

// A simulator process and the port it prints.
struct CSimProcess {
    // The member order matters: process is declared before port, so the simulator is started
    // before ReadLine takes its first printed line as the port.
    explicit CSimProcess(std::vector<std::string> args)
        : process(Command(std::move(args))), port(process.ReadLine()) {}
    static std::vector<std::string> Command(std::vector<std::string> args) {
        // The simulator's path goes first so that the caller's arguments follow it as its options.
        args.insert(args.begin(), kBin + "quorvel-sim");
        return args;
    }
    CChildProcess process;
    std::string port;
};

// Reads the whole file in binary mode, so line endings come back as stored; a file that cannot be
// opened gives an empty string.
std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the tool with args after its own path and returns whatever Wait returns within timeoutMs,
// which defaults to a minute; err may be null when only standard output matters.
int Cli(std::vector<std::string> args, std::string* out, std::string* err = nullptr,
        int timeoutMs = 60000) {
    args.insert(args.begin(), kBin + "quorvel-cli");
    CChildProcess cli(args);
    return cli.Wait(timeoutMs, out, err);
}

TEST(CliEndToEnd, ScanReportsTheModelTheInstrumentNames) {
    CSimProcess sim({"--model", "5"});
    std::string out;
    // Model 5 is reported as Lumo-6 with command set C, so the name counts models from one, not
    // zero.
    ASSERT_EQ(Cli({"scan", "--port", sim.port}, &out), 0);
    EXPECT_THAT(out, HasSubstr("model=5\nidentified=1\nmodel_name=Lumo-6\ncommand_set=C\n"));
    EXPECT_THAT(out, HasSubstr("has_heat=0\n"));
    // The same scan with --json must carry the model and identification as JSON fields rather than
    // key=value lines.
    ASSERT_EQ(Cli({"scan", "--port", sim.port, "--json"}, &out), 0);
    EXPECT_THAT(out, HasSubstr("\"model\": 5, \"identified\": 1"));
}

// Without a port the scan lists every instrument that answers, the one that cannot say
// what it is among them.
TEST(CliEndToEnd, ScanListsEveryInstrumentItFinds) {
    CSimProcess first({"--model", "5"});
    CSimProcess overhead({"--family", "overhead", "--model", "3"});
    CSimProcess second({"--model", "9"});
    // With no --port, the list of ports comes from QUORVEL_PORTS, joined with colons, which is
    // passed in the child's environment.
    CChildProcess cli({kBin + "quorvel-cli", "scan"},
                      {"QUORVEL_PORTS=" + first.port + ":" + overhead.port + ":" + second.port});
    std::string out, err;
    ASSERT_EQ(cli.Wait(60000, &out, &err), 0) << err;
    EXPECT_THAT(out, HasSubstr("port=" + first.port + "\n"));
    EXPECT_THAT(out, HasSubstr("model_name=Lumo-6\n"));
    // The overhead simulator answers but is not identified, so its block shows family=unknown,
    // model=-1 and identified=0 right after its port line.
    EXPECT_THAT(out,
                HasSubstr("port=" + overhead.port + "\nfamily=unknown\nmodel=-1\nidentified=0"));
    EXPECT_THAT(out, HasSubstr("port=" + second.port + "\n"));
    EXPECT_THAT(out, HasSubstr("model_name=Lumo-10\n"));
    // The first simulator's port must appear before the second's, because the scan reports ports
    // in the order QUORVEL_PORTS lists them.
    EXPECT_LT(out.find(first.port), out.find(second.port)) << "in the order of the list";
}

TEST(CliEndToEnd, ScanWithoutAnInstrumentSaysWhy) {
    std::string out, err;
    // A port path that does not exist gives status 1, a reason on standard error and nothing at
    // all on standard output.
    EXPECT_EQ(Cli({"scan", "--port", "/nonexistent/ttyQ7"}, &out, &err), 1);
    EXPECT_THAT(err, HasSubstr("skipped /nonexistent/ttyQ7: no such device"));
    EXPECT_EQ(out, "");
    // Status 2 is the one this file also expects for usage errors such as a negative --grace or an
    // overhead recording without --model.
    EXPECT_EQ(Cli({"scan", "--family", "overhead", "--model", "9"}, &out, &err), 2);
}

TEST(CliEndToEnd, ARunCompletesAndWritesItsSamples) {
    test::CTempDir dir;
    CMagStepMng program;
    // The 300 here is the speed that reappears in the output and CSV columns below; the program
    // file is written first so that the tool reads it from disk.
    program.AppendStep(MagStepPrm{2.0f, 300, 40.0f, 0.0f, 1});
    ASSERT_EQ(program.SaveProgram(dir.File("two.proc")), 0);
    CSimProcess sim({"--model", "9"});
    std::string out;
    ASSERT_EQ(Cli({"run", dir.File("two.proc"), "--port", sim.port, "--csv", dir.File("run.csv"),
                   "--lang", "en", "--journal", dir.File("runs")},
                  &out),
              0);
    // The tab-separated sample lines on standard output carry the set speed of 300.
    EXPECT_THAT(out, HasSubstr("\t300\t"));
    EXPECT_THAT(out, HasSubstr("outcome=completed\n"));
    const std::string csv = dir.Read("run.csv");
    EXPECT_THAT(csv, HasSubstr(",300,"));
    // The export must end with an empty line: its last two characters are both newlines.
    EXPECT_EQ(csv.substr(csv.size() - 2), "\n\n");
    const size_t at = out.find("journal=");
    ASSERT_NE(at, std::string::npos);
    // Eight is the length of "journal=": from "journal=/t/runs/a.csv\n" this keeps
    // "/t/runs/a.csv", up to but not including the newline.
    const std::string journal = out.substr(at + 8, out.find('\n', at) - at - 8);
    EXPECT_EQ(ReadFileText(journal), csv) << "the journal is the export";
    // Dropping the last four characters, the ".csv" extension, and adding ".run" gives the
    // journal's facts file beside it, which records how the run ended.
    EXPECT_THAT(ReadFileText(journal.substr(0, journal.size() - 4) + ".run"),
                HasSubstr("ending=completed\n"));
}

// With the grace period a bad reply is waited out: the program completes.
TEST(CliEndToEnd, ABadReplyNoLongerEndsAnUnattendedRun) {
    test::CTempDir dir;
    CMagStepMng program;
    program.AppendStep(MagStepPrm{4.0f, 300, 40.0f, 0.0f, 1});
    ASSERT_EQ(program.SaveProgram(dir.File("four.proc")), 0);
    // The simulator injects a bad checksum on replies to 0xC6; with a 20 second grace period the
    // tool retries instead of failing the run.
    CSimProcess sim({"--model", "9", "--fault", "badchecksum:0xC6:1:0:2"});
    std::string out, err;
    EXPECT_EQ(Cli({"run", dir.File("four.proc"), "--port", sim.port, "--lang", "en", "--journal",
                   dir.File("runs"), "--grace", "20"},
                  &out, &err),
              0)
        << err;
    EXPECT_THAT(out, HasSubstr("outcome=completed"));
    EXPECT_THAT(err, HasSubstr("Connection lost, retrying (20 s left)"));
    EXPECT_THAT(err, HasSubstr("Connection restored"));
    std::string usage;
    // A negative grace is refused as a usage error before any instrument is contacted, which is
    // why no port is given.
    EXPECT_EQ(Cli({"record", "--seconds", "1", "--grace", "-1"}, &out, &usage), 2);
    EXPECT_THAT(usage, HasSubstr("--grace takes whole seconds"));
}

// Splits on newlines; a final newline adds no empty last element, while blank lines within the
// text are kept.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Runs the tool with its standard error on a terminal (a pseudo-terminal of `columns`
// columns) and its standard output on a pipe, as a script in a terminal would; what each
// received, and the exit status (-1 when it did not end within a minute).
int CliOnTerminal(std::vector<std::string> args, int columns, std::string* out, std::string* err) {
    // The tool's path goes first because execv takes it both as the file to run and as argv[0].
    args.insert(args.begin(), kBin + "quorvel-cli");
    // The window size goes onto the pseudo-terminal at creation, so the tool sees `columns`
    // columns as soon as it starts; the 24 rows are a conventional height.
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = 24;
    int terminal = -1, device = -1, pipeEnds[2];
    // terminal is the controller end this process reads; device is the end the child writes its
    // standard error to.
    if (openpty(&terminal, &device, nullptr, nullptr, &size) != 0 || pipe(pipeEnds) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        // In the child, standard output goes to the pipe's write end and standard error to the
        // terminal device, so only standard error sees a terminal.
        dup2(pipeEnds[1], STDOUT_FILENO);
        dup2(device, STDERR_FILENO);
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        // The argument strings stay alive for execv because args is this function's own copy and
        // the child holds it until the exec.
        execv(argv[0], argv.data());
        // _exit is reached only when execv failed; 127 then becomes the status the parent sees.
        _exit(127);
    }
    // The parent drops its copies of the child's ends; otherwise the pipe would never report end
    // of file and the terminal would never report EIO after the child exits.
    close(device);
    close(pipeEnds[1]);
    // Both are read until they close (a terminal whose far end closed reports EIO).
    pollfd fds[2] = {{pipeEnds[0], POLLIN, 0}, {terminal, POLLIN, 0}};
    std::string* into[2] = {out, err};
    const int64_t until = MonotonicMs() + 60000;
    int stillOpen = 2;
    while (stillOpen > 0 && MonotonicMs() < until) {
        // The 200 ms poll timeout lets the loop recheck the one-minute deadline even while the
        // child prints nothing.
        if (poll(fds, 2, 200) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char chunk[4096];
            // Any read of zero or fewer bytes counts as that stream closing: zero is the pipe's
            // end of file, and -1 is the EIO from the terminal after the child's side closed.
            const ssize_t n = read(fds[i].fd, chunk, sizeof chunk);
            if (n > 0) {
                into[i]->append(chunk, static_cast<size_t>(n));
                continue;
            }
            close(fds[i].fd);
            // A negative descriptor makes poll ignore that entry, so the loop keeps waiting only
            // on the stream that is still open.
            fds[i].fd = -1;
            --stillOpen;
        }
    }
    // A child still holding a stream open after a minute is killed so that waitpid below cannot
    // block forever.
    if (stillOpen > 0) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    for (const pollfd& fd : fds) {
        if (fd.fd >= 0) close(fd.fd);
    }
    // -1 covers a timeout and an end by signal; otherwise the child's own exit status is returned.
    return stillOpen == 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Two cycles of 2 s run and 1 s rest, then a step of 1 s, on a model without a motor (so
// without the motor's pause after each cycle): 7.5 s in all.
std::string SaveShortProgram(const test::CTempDir& dir) {
    // The second field, 300 elsewhere, is -1 in both steps here, and the sample check below
    // expects both speed columns to read 0.
    CMagStepMng program;
    program.AppendStep(MagStepPrm{2.0f, -1, 40.0f, 1.0f, 2});
    program.AppendStep(MagStepPrm{1.0f, -1, 45.0f, 0.0f, 1});
    const std::string path = dir.File("short.proc");
    // EXPECT rather than ASSERT, since an ASSERT cannot be used in a function that returns a
    // value; a save failure is recorded and the path returned anyway.
    EXPECT_EQ(program.SaveProgram(path), 0);
    return path;
}

// The lines of standard error that tell where the program is.
std::vector<std::string> ProgressLines(const std::string& err) {
    std::vector<std::string> progress;
    for (const std::string& line : Lines(err)) {
        // Any standard error line containing "step " counts, so prefixes such as the tool name or
        // a drawn bar stay part of the line.
        if (line.find("step ") != std::string::npos) progress.push_back(line);
    }
    return progress;
}

// Regex tail for the estimated end: an optional two-part date followed by a space, then hours and
// minutes.
const std::string kEndsAt = " · ends at ([0-9]{2}/[0-9]{2} )?[0-9]{2}:[0-9]{2}";

// Without a terminal: the duration, then one line per phase; the samples as they were.
TEST(CliEndToEnd, ARunIntoAPipeReportsOneProgressLinePerPhase) {
    test::CTempDir dir;
    CSimProcess sim({"--model", "3"});
    std::string out, err;
    ASSERT_EQ(Cli({"run", SaveShortProgram(dir), "--port", sim.port, "--lang", "en", "--journal",
                   dir.File("runs")},
                  &out, &err),
              0)
        << err;
    // The whole-second duration is printed with the tool's name as prefix.
    EXPECT_THAT(err, HasSubstr("quorvel-cli: Predicted duration: 8 s\n"));
    const std::vector<std::string> progress = ProgressLines(err);
    // Two phases per cycle: step 1 has 2 cycles of run (2 s) and rest (1 s), giving four lines;
    // step 2 has one cycle of run (1 s) and rest (0 s), giving two more, six in all.
    const std::vector<std::string> phases = {"step 1 of 2 · cycle 1 of 2 · run · 00:00:02 left",
                                             "step 1 of 2 · cycle 1 of 2 · rest · 00:00:01 left",
                                             "step 1 of 2 · cycle 2 of 2 · run · 00:00:02 left",
                                             "step 1 of 2 · cycle 2 of 2 · rest · 00:00:01 left",
                                             "step 2 of 2 · cycle 1 of 1 · run · 00:00:01 left",
                                             "step 2 of 2 · cycle 1 of 1 · rest · 00:00:00 left"};
    ASSERT_EQ(progress.size(), phases.size()) << err;
    for (size_t i = 0; i < phases.size(); ++i) {
        EXPECT_THAT(progress[i], ::testing::MatchesRegex("quorvel-cli: " + phases[i] + kEndsAt));
    }
    // Into a pipe the progress is plain lines, with no carriage return or escape sequence
    // redrawing in place.
    EXPECT_EQ(err.find('\r'), std::string::npos);
    EXPECT_EQ(err.find('\033'), std::string::npos);
    const auto lines = Lines(out);
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[0], "time\tset_speed\tspeed\tset_temp\ttemp");
    // The first sample has both speed columns at 0 and set_temp at the step's 40.0; the date and
    // time are matched loosely.
    EXPECT_THAT(lines[1], ::testing::MatchesRegex("[0-9/]+ [0-9:]+\t0\t0\t40.0\t[0-9.]+"));
}

// A version 3 file: the step ramps from the plate's 22 degrees to 25 at 50 a minute, waits
// for a plate with a time constant of a second, then runs its second.
TEST(CliEndToEnd, AStepThatRampsAndWaitsRunsAsInTheStation) {
    test::CTempDir dir;
    CMagStepMng program;
    // The two extra fields turn on the ramp-and-wait behaviour, with 50.0 the ramp rate per minute
    // named in the test's comment.
    program.AppendStep(MagStepPrm{1.0f, -1, 25.0f, 0.0f, 1, true, 50.0f});
    ASSERT_EQ(program.SaveProgram(dir.File("held.proc")), 0);
    CSimProcess sim({"--model", "3", "--heat-lag", "1"});
    std::string out, err;
    ASSERT_EQ(Cli({"run", dir.File("held.proc"), "--port", sim.port, "--lang", "en", "--journal",
                   dir.File("runs")},
                  &out, &err),
              0)
        << err;
    // A step that waits for the plate has no fixed length, so the prediction is only a lower
    // bound.
    EXPECT_THAT(err, HasSubstr("quorvel-cli: Predicted duration: at least 1 s\n"));
    const std::vector<std::string> progress = ProgressLines(err);
    // While ramping and waiting the end time is a lower bound too, so those lines add "or later";
    // the run and rest lines that follow do not.
    const std::string earliest = kEndsAt + " or later";
    const std::vector<std::string> phases = {
        "step 1 of 1 · cycle 1 of 1 · ramping to 25.0 °C · 00:00:01 left" + earliest,
        "step 1 of 1 · cycle 1 of 1 · waiting for 25.0 °C \\(now [0-9]+\\.[0-9] °C\\) · "
        "00:00:01 left" +
            earliest,
        "step 1 of 1 · cycle 1 of 1 · run · 00:00:01 left" + kEndsAt,
        "step 1 of 1 · cycle 1 of 1 · rest · 00:00:00 left" + kEndsAt};
    ASSERT_EQ(progress.size(), phases.size()) << err;
    for (size_t i = 0; i < phases.size(); ++i)
        EXPECT_THAT(progress[i], ::testing::MatchesRegex("quorvel-cli: " + phases[i])) << i;
}

// On a terminal: a bar drawn again in place on standard error, taken off before a sample
// line comes; standard output keeps its plain lines.
TEST(CliEndToEnd, ARunOnATerminalDrawsAProgressBarInPlace) {
    test::CTempDir dir;
    CSimProcess sim({"--model", "3"});
    std::string out, err;
    // A 100-column terminal is wide enough for the bar, its percentage and the whole phase text on
    // one line.
    ASSERT_EQ(CliOnTerminal({"run", SaveShortProgram(dir), "--port", sim.port, "--lang", "en",
                             "--journal", dir.File("runs")},
                            100, &out, &err),
              0)
        << err;
    // On the terminal each newline arrives as "\r\n" through the pseudo-terminal's default output
    // processing, unlike on the pipe above.
    EXPECT_THAT(err, HasSubstr("quorvel-cli: Predicted duration: 8 s\r\n"));
    // Regex for a carriage return followed by the ANSI erase-to-end-of-line sequence; the bracket
    // is escaped for the regex engine.
    const std::string clear = "\r\033\\[K";
    // The first phase is drawn as a 20-cell bar of # and - with a percentage, cleared again before
    // the next output.
    EXPECT_THAT(err,
                ::testing::ContainsRegex(clear +
                                         "\\[[#-]{20}\\] +[0-9]+% step 1 of 2 · cycle 1 of 2 · "
                                         "run · 00:00:02 left" +
                                         kEndsAt + clear));
    // By the second step the bar has at least one filled cell and a two-digit percentage from 10
    // to 99.
    EXPECT_THAT(err, ::testing::ContainsRegex(clear + "\\[#+-*\\] +[1-9][0-9]% step 2 of 2 · "
                                                      "cycle 1 of 1 · run"));
    size_t drawings = 0;
    // The plain search string counts each clear that is immediately followed by a bar's opening
    // bracket.
    for (size_t at = err.find("\r\033[K["); at != std::string::npos;
         at = err.find("\r\033[K[", at + 1)) {
        ++drawings;
    }
    // Six phases plus at least one redraw per sample give ten or more drawings.
    EXPECT_GE(drawings, 10u) << "one drawing a phase and one a sample";
    // The last four characters, \r, ESC, [ and K, clear the bar so the terminal is left without a
    // half-drawn line.
    EXPECT_EQ(err.substr(err.size() - 4), "\r\033[K") << "the bar goes at the end";
    EXPECT_EQ(out.find('\r'), std::string::npos);
    EXPECT_EQ(out.find("step"), std::string::npos);
    EXPECT_THAT(out, HasSubstr("outcome=completed\n"));
}

// kill -9 in the middle of a program: the journal holds every sample printed before the
// kill and parses as the export does; the next start reports it once and deletes nothing.
TEST(CliEndToEnd, AKilledRunLeavesAJournalThatTheNextStartReportsOnce) {
    test::CTempDir dir;
    CMagStepMng program;
    program.AppendStep(MagStepPrm{600.0f, 300, 40.0f, 0.0f, 1});
    ASSERT_EQ(program.SaveProgram(dir.File("long.proc")), 0);
    CSimProcess sim({"--model", "9"});
    const std::string runs = dir.File("runs");
    CChildProcess cli({kBin + "quorvel-cli", "run", dir.File("long.proc"), "--port", sim.port,
                       "--journal", runs, "--lang", "en"});
    // The first line on standard output is the sample header, starting with "time"; rfind at
    // position 0 tests for that prefix.
    EXPECT_EQ(cli.ReadLine().rfind("time", 0), 0u);
    int printed = 0;
    for (; printed < 3; ++printed)
        ASSERT_NE(cli.ReadLine(), "");
    cli.Signal(SIGKILL);
    cli.Wait(5000);
    std::vector<std::string> csvs;
    // The run's journal folder is expected to hold exactly one CSV, the killed run's.
    for (const auto& entry : std::filesystem::directory_iterator(runs)) {
        if (entry.path().extension() == ".csv") csvs.push_back(entry.path().string());
    }
    ASSERT_EQ(csvs.size(), 1u);
    const auto lines = Lines(ReadFileText(csvs[0]));
    // One header line plus each sample read before the kill; more may have been written before the
    // signal landed.
    ASSERT_GE(lines.size(), 1u + printed);
    for (size_t i = 1; i < lines.size(); ++i) {
        // Each data row must look like an export row: date, time, two integers and two decimals,
        // separated by commas.
        EXPECT_THAT(lines[i],
                    ::testing::MatchesRegex("[0-9]{4}/[0-9]{2}/[0-9]{2},[0-9]{2}:[0-9]{2}:[0-9]{2},"
                                            "[0-9]+,[0-9]+,[0-9.]+,[0-9.]+"));
    }
    std::string out, err;
    // The next start of the tool, even a plain recording, must report the unfinished run it finds
    // in the same journal folder.
    ASSERT_EQ(Cli({"record", "--seconds", "1", "--port", sim.port, "--journal", runs}, &out, &err),
              0);
    EXPECT_THAT(err, HasSubstr("an earlier run did not end: started "));
    EXPECT_THAT(
        err, HasSubstr(", " + std::to_string(lines.size() - 1) + " samples, journal " + csvs[0]));
    // A second start finds nothing to report, and the unfinished journal is still on disk.
    ASSERT_EQ(Cli({"record", "--seconds", "1", "--port", sim.port, "--journal", runs}, &out, &err),
              0);
    EXPECT_THAT(err, Not(HasSubstr("earlier run"))) << "reported once";
    EXPECT_TRUE(std::filesystem::exists(csvs[0]));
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
    // The refusal must quote 1500; 3000 is outside what model 9 accepts.
    EXPECT_THAT(err, HasSubstr("1500"));
    // A missing program file gives the same status 4 as a refused program.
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
    // SIGTERM asks the tool to stop; it must still switch the instrument off, exit with 6 and keep
    // the samples already exported.
    cli.Signal(SIGTERM);
    std::string out;
    EXPECT_EQ(cli.Wait(20000, &out), 6);
    EXPECT_THAT(out, HasSubstr("outcome=stopped"));
    EXPECT_THAT(dir.Read("stopped.csv"), HasSubstr(",300,"));
    const std::string wire = dir.Read("wire.txt");
    // The transcript's "> " lines are frames the simulator received, so these show the tool sent
    // motor off and heater off.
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
    // An overhead recording has its own aux_state column in the output.
    EXPECT_THAT(out, HasSubstr("aux_state"));
    EXPECT_THAT(out, HasSubstr("outcome=completed"));
    EXPECT_NE(dir.Read("aux.csv"), "");
    // Overhead stirrers are not run without --model, since the scan above showed they are not
    // identified.
    EXPECT_EQ(Cli({"record", "--seconds", "2", "--family", "overhead", "--port", sim.port}, &out),
              2)
        << "overhead stirrers need --model";
}

// A copy of the tool in a tree of its own: beside its own texts (portable), or in bin/ with
// them in share/quorvel/ (installed).
std::string CopyTool(const test::CTempDir& tree, bool installed) {
    // The portable layout keeps the tool and its data folder together; the installed one splits
    // them into usr/bin/ and usr/share/quorvel/.
    const std::string bin = tree.File(installed ? "usr/bin/" : "portable/");
    const std::string data = installed ? tree.File("usr/share/quorvel/") : bin;
    std::filesystem::create_directories(bin);
    // A language folder is created in the data folder so the copy finds its texts where it looks
    // for them.
    std::filesystem::create_directories(data + "language");
    std::filesystem::copy_file(kBin + "quorvel-cli", bin + "quorvel-cli");
    // The copy is given owner read, write and execute rights so that it can be run.
    std::filesystem::permissions(bin + "quorvel-cli", std::filesystem::perms::owner_all);
    return bin + "quorvel-cli";
}

int CliAt(const std::string& tool, std::vector<std::string> args, std::vector<std::string> env,
          std::string* out, std::string* err) {
    args.insert(args.begin(), tool);
    // env holds extra variables for the child, such as the XDG folders that decide where an
    // installed copy keeps state and settings.
    CChildProcess cli(args, std::move(env));
    return cli.Wait(60000, out, err);
}

TEST(CliEndToEnd, ALogFolderThatCannotBeWrittenIsReportedAsThat) {
    CSimProcess sim({"--model", "9"});
    test::CTempDir tree;
    // Below a regular file no folder can be made, not even by root.
    tree.Write("file", "x");
    const std::string portable = CopyTool(tree, false);
    // Written after the portable copy exists, a regular file named log stands where the portable
    // copy wants its log folder.
    tree.Write("portable/log", "x");
    const std::string installed = CopyTool(tree, true);
    const struct {
        std::string tool;
        std::string logDir;
    } cases[] = {{portable, tree.File("portable/log/")},
                 {installed, tree.File("file/state/quorvel/log/")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        std::string out, err;
        // Both copies get the same XDG_STATE_HOME; only the installed copy takes its log folder
        // from it.
        EXPECT_EQ(CliAt(c.tool, {"scan", "--port", sim.port},
                        {"XDG_STATE_HOME=" + tree.File("file/state")}, &out, &err),
                  3);
        // Status 3 and a message naming the exact folder; the scan must not be reported as a
        // missing instrument instead.
        EXPECT_THAT(err, HasSubstr("cannot write the traffic log in " + c.logDir));
        EXPECT_THAT(err, Not(HasSubstr("no instrument answered")));
    }
}

TEST(CliEndToEnd, AnInstalledCopyLogsInTheStateFolderAndSaysWhere) {
    CSimProcess sim({"--model", "9"});
    test::CTempDir tree;
    const std::string tool = CopyTool(tree, true);
    const std::vector<std::string> env{"XDG_STATE_HOME=" + tree.File("state"),
                                       "XDG_CONFIG_HOME=" + tree.File("config")};
    std::string out, err;
    ASSERT_EQ(CliAt(tool, {"scan", "--port", sim.port}, env, &out, &err), 0) << err;
    // The handshake traffic is logged under the state folder, with the sent frame after a byte
    // count.
    EXPECT_THAT(tree.Read("state/quorvel/log/HandShake.log"), HasSubstr("Send     6: FE A0"));
    // --help must print the log, settings and data folders the copy uses, taken from the
    // environment and its own location.
    ASSERT_EQ(CliAt(tool, {"--help"}, env, &out, &err), 0);
    EXPECT_THAT(out, HasSubstr(tree.File("state/quorvel/log/")));
    EXPECT_THAT(out, HasSubstr(tree.File("config/quorvel/")));
    EXPECT_THAT(out, HasSubstr(tree.File("usr/share/quorvel/")));
    // An installed copy creates no log folder beside its binary.
    EXPECT_FALSE(std::filesystem::exists(tree.File("usr/bin/log"))) << "nothing beside it";
}

// What becomes of the instrument after the first sample of an unattended run.
enum class CTrouble {
    // Nothing is done to the simulator; the fault comes from the simulator's own --fault option.
    kNone,          // a fault the simulator injects by itself
    kUnplugged,     // the simulator goes away
    kSilent,        // the simulator stops answering
    // The time from the second Ctrl-C to exit is measured, since that one must end the tool at
    // once.
    kSilentSignals  // it stops answering, then Ctrl-C, and Ctrl-C again while the tool waits
};

// One unattended scenario: the simulator's options, the tool's command, what happens after the
// first sample, and the expected status, last received frames and messages.
struct CUnattendedCase {
    const char* what;
    std::vector<std::string> sim;  // model and faults
    std::vector<std::string> cli;  // the command before its common options
    CTrouble trouble;
    int exit;
    std::vector<std::string> lastRequests;  // the instrument's last frames received
    std::vector<std::string> messages;      // said on stderr
};

// exit stays -1 when no case set it; secondSignalToExitMs is set only for cases that send two
// Ctrl-Cs.
struct COutcome {
    int exit = -1;
    int64_t secondSignalToExitMs = 0;
    std::string out, err, wire, csv, facts;
};

// The facts file of the one journal in a folder; empty when there is none.
std::string JournalFacts(const std::string& folder) {
    std::error_code error;
    // The error_code overload means a missing folder ends the loop instead of throwing; the first
    // .run file found is returned.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".run") return ReadFileText(entry.path().string());
    }
    return {};
}

std::vector<std::string> RequestLines(const std::string& transcript) {
    std::vector<std::string> lines;
    std::stringstream in(transcript);
    for (std::string line; std::getline(in, line);) {
        // A transcript line counts as a request when it contains "> "; the text after that marker,
        // the frame bytes, is kept.
        if (const size_t at = line.find("> "); at != std::string::npos)
            lines.push_back(line.substr(at + 2));
    }
    return lines;
}

COutcome RunUnattended(const CUnattendedCase& c, const test::CTempDir& dir, int index) {
    // The case index goes into every file name, so cases running at the same time in one folder do
    // not share files.
    const std::string tag = std::to_string(index);
    std::vector<std::string> simArgs = c.sim;
    simArgs.insert(simArgs.end(), {"--transcript", dir.File("wire" + tag)});
    CSimProcess sim(simArgs);
    std::vector<std::string> cli = {kBin + "quorvel-cli"};
    cli.insert(cli.end(), c.cli.begin(), c.cli.end());
    // Without a grace period: the first failed command ends the run.
    cli.insert(cli.end(), {"--port", sim.port, "--csv", dir.File("run" + tag), "--lang", "en",
                           "--grace", "0", "--journal", dir.File("runs" + tag)});
    CChildProcess tool(cli);
    COutcome o;
    // Reading the header and one sample first makes the trouble start after the run is under way.
    EXPECT_EQ(tool.ReadLine().rfind("time", 0), 0u);
    EXPECT_NE(tool.ReadLine(), "") << "a sample";
    if (c.trouble == CTrouble::kUnplugged) sim.process.Kill();
    if (c.trouble == CTrouble::kSilent || c.trouble == CTrouble::kSilentSignals)
        sim.process.Signal(SIGSTOP);
    int64_t secondSignalAt = 0;
    if (c.trouble == CTrouble::kSilentSignals) {
        // The pauses let the tool notice the silence and then handle the first Ctrl-C before the
        // second arrives.
        SleepMs(300);
        tool.Signal(SIGINT);
        SleepMs(500);
        tool.Signal(SIGINT);
        secondSignalAt = MonotonicMs();
    }
    // The Wait result is the tool's exit status, with both streams collected, for comparison in
    // the test body.
    o.exit = tool.Wait(60000, &o.out, &o.err);
    if (secondSignalAt != 0) o.secondSignalToExitMs = MonotonicMs() - secondSignalAt;
    o.wire = dir.Read("wire" + tag);
    o.csv = dir.Read("run" + tag);
    o.facts = JournalFacts(dir.File("runs" + tag));
    return o;
}

// Nobody is at the panel: a failing instrument ends the tool with status 5, says what
// failed, and a program is switched off (motor and heater, whatever the motor gave)
// before the tool exits, or named as possibly still on. The cases run side by side.
TEST(CliEndToEnd, UnattendedRunsAgainstAFailingInstrument) {
    test::CTempDir dir;
    CMagStepMng program;
    program.AppendStep(MagStepPrm{600.0f, 300, 40.0f, 0.0f, 1});
    ASSERT_EQ(program.SaveProgram(dir.File("long.proc")), 0);
    const std::vector<std::string> run = {"run", dir.File("long.proc")};
    const std::string bothOff = "motor switched off; heater switched off";
    const std::string bothMayBeOn =
        "the motor could not be switched off and may still be on; the heater could not be "
        "switched off and may still be on";
    // Each case lists the last frames the instrument must receive: for the bad checksums, motor
    // off and heater off (4 frames for the B set); for the unplugged and silent cases, the frame
    // after which nothing more reached it.
    const CUnattendedCase cases[] = {
        {"bad checksum, C set",
         {"--model", "9", "--fault", "badchecksum:0xC6:1:0:2"},
         run,
         CTrouble::kNone,
         5,
         {"FE C3 00 00 00 C3", "FE C4 00 00 00 C4"},
         {"reply to command 0xC6 was invalid", bothOff}},
        {"bad checksum, B set",
         {"--model", "1", "--fault", "badchecksum:0xA2:1:0:4"},
         run,
         CTrouble::kNone,
         5,
         {"FE A1 00 00 00 A1", "FE B9 00 00 00 B9", "FE A1 00 00 00 A1", "FE B8 00 00 00 B8"},
         {"reply to command 0xA2 was invalid", bothOff}},
        {"unplugged, C set",
         {"--model", "9"},
         run,
         CTrouble::kUnplugged,
         5,
         {"FE D2 00 00 00 D2"},
         {"did not answer command 0xC6", bothMayBeOn}},
        {"unplugged, B set",
         {"--model", "1"},
         run,
         CTrouble::kUnplugged,
         5,
         {"FE A1 00 00 00 A1"},
         {"did not answer command 0xA2", bothMayBeOn}},
        {"silent, C set, Ctrl-C twice",
         {"--model", "9"},
         run,
         CTrouble::kSilentSignals,
         6,
         {"FE D2 00 00 00 D2"},
         {"stopped at once: the instrument's state is unknown"}},
        {"silent, B set, Ctrl-C twice",
         {"--model", "1"},
         run,
         CTrouble::kSilentSignals,
         6,
         {"FE A1 00 00 00 A1"},
         {"stopped at once: the instrument's state is unknown"}},
        {"silent during a recording's last seconds, C set",
         {"--model", "9"},
         {"record", "--seconds", "3"},
         CTrouble::kSilent,
         5,
         {"FE D2 00 00 00 D2"},
         {"did not answer command 0xC6"}},
    };
    // Each thread writes only its own outcomes entry and reads its own case, so the threads share
    // no written data.
    std::vector<COutcome> outcomes(std::size(cases));
    std::vector<std::thread> runs;
    for (size_t i = 0; i < std::size(cases); ++i) {
        runs.emplace_back(
            [&, i] { outcomes[i] = RunUnattended(cases[i], dir, static_cast<int>(i)); });
    }
    for (auto& r : runs)
        r.join();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const CUnattendedCase& c = cases[i];
        const COutcome& o = outcomes[i];
        SCOPED_TRACE(c.what);
        EXPECT_EQ(o.exit, c.exit) << o.err;
        const auto requests = RequestLines(o.wire);
        // ASSERT keeps the slice below from reaching before the start of the requests.
        ASSERT_GE(requests.size(), c.lastRequests.size());
        // The tail of the received requests, as many as the case lists, must equal that list: for
        // a checksum case with two expected frames, the last two requests must be motor off then
        // heater off.
        EXPECT_EQ(std::vector<std::string>(requests.end() - c.lastRequests.size(), requests.end()),
                  c.lastRequests);
        for (const std::string& message : c.messages)
            EXPECT_THAT(o.err, HasSubstr(message));
        // Three newlines means at least the header and two more lines reached the CSV.
        EXPECT_GE(std::count(o.csv.begin(), o.csv.end(), '\n'), 3)
            << "the samples are written whatever happened: " << o.csv;
        if (c.trouble == CTrouble::kSilentSignals) {
            // Under three seconds from the second Ctrl-C to exit, although the instrument never
            // answers.
            EXPECT_LT(o.secondSignalToExitMs, 3000) << "the second Ctrl-C ends the tool at once";
            EXPECT_THAT(o.out, HasSubstr("outcome=stopped"));
            // The journal ended, so the next start does not take it for a crashed run.
            EXPECT_THAT(o.facts, HasSubstr("ending=interrupted\n"));
            EXPECT_THAT(o.facts, HasSubstr("instrument_state=unknown\n"));
            EXPECT_THAT(o.facts, HasSubstr("state=ended\n"));
            EXPECT_THAT(o.facts, Not(HasSubstr("state=running")));
        } else {
            EXPECT_THAT(o.out, HasSubstr("outcome=failed"));
        }
    }
}

// A slow instrument answers some requests after their time limit, one request after the
// other. Without a grace period any failed command would end the run, so each program
// completes only if every late frame was told apart from the reply awaited, and the model
// was identified as what it is (the journal is named after it).
TEST(CliEndToEnd, LateRepliesLeaveTheModelAndTheRunIntact) {
    struct CLateCase {
        int model;
        std::string fault;
    };
    std::vector<CLateCase> cases;
    // Models 0 and 2 use command set B and model 9 set C, so each picks its own read and set
    // command codes.
    for (const int model : {9, 0, 2}) {
        const bool setB = model <= 2;
        const std::string read = setB ? "0xA2" : "0xC6";
        const std::string set = setB ? "0xB1" : "0xC0";
        // Four delay faults per model make twelve cases, all delaying replies past the tool's time
        // limit.
        for (const std::string& fault :
             {std::string("delay:0xA0:-1:1500"), std::string("delay:0xAA:2:9500"),
              "delay:" + read + ":2:9500:1", "delay:" + set + ":2:9500"})
            cases.push_back({model, fault});
    }
    test::CTempDir dir;
    CMagStepMng program;
    program.AppendStep(MagStepPrm{3.0f, 300, 40.0f, 0.0f, 1});
    ASSERT_EQ(program.SaveProgram(dir.File("three.proc")), 0);
    struct CResult {
        int exit = -1;
        std::string out, err;
    };
    std::vector<CResult> results(cases.size());
    std::vector<std::thread> runs;
    for (size_t i = 0; i < cases.size(); ++i) {
        runs.emplace_back([&, i] {
            // Each thread starts its own simulator and uses its own journal folder, so the cases
            // do not share a port or a file.
            CSimProcess sim({"--model", std::to_string(cases[i].model), "--fault", cases[i].fault});
            results[i].exit =
                Cli({"run", dir.File("three.proc"), "--port", sim.port, "--lang", "en", "--grace",
                     "0", "--journal", dir.File("runs" + std::to_string(i))},
                    &results[i].out, &results[i].err, 120000);
        });
    }
    for (auto& r : runs)
        r.join();
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("model " + std::to_string(cases[i].model) + ", " + cases[i].fault);
        EXPECT_EQ(results[i].exit, 0) << results[i].err;
        EXPECT_THAT(results[i].out, HasSubstr("outcome=completed"));
        // The journal path must carry the model's name, Lumo- and the model plus one: model 9
        // gives "/Lumo-10_".
        EXPECT_THAT(results[i].out, HasSubstr("/Lumo-" + std::to_string(cases[i].model + 1) + "_"));
    }
}

// Without its model a run could only guess which commands the stirrer understands.
TEST(CliEndToEnd, AStirrerThatDoesNotReportItsModelIsNotRunOnAGuess) {
    test::CTempDir dir;
    CMagStepMng program;
    program.AppendStep(MagStepPrm{3.0f, 300, 40.0f, 0.0f, 1});
    ASSERT_EQ(program.SaveProgram(dir.File("three.proc")), 0);
    CSimProcess sim(
        {"--model", "1", "--fault", "wrongecho:0xAA:-1", "--transcript", dir.File("wire")});
    std::string out, err;
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"run", dir.File("three.proc")},
          std::vector<std::string>{"record", "--seconds", "2"}}) {
        std::vector<std::string> args = command;
        args.insert(args.end(), {"--port", sim.port, "--journal", dir.File("runs")});
        // Both run and record refuse with status 1 and point the user to --model N.
        EXPECT_EQ(Cli(args, &out, &err), 1) << command[0];
        EXPECT_THAT(err, HasSubstr("the model is unknown")) << command[0];
        EXPECT_THAT(err, HasSubstr("--model N")) << command[0];
    }
    // Only frames starting FE A0 or FE AA were sent, so the refusals never tried a command that
    // depends on the model.
    for (const std::string& request : RequestLines(dir.Read("wire")))
        EXPECT_THAT(request, ::testing::AnyOf(HasSubstr("FE A0"), HasSubstr("FE AA")));
    EXPECT_EQ(Cli({"scan", "--port", sim.port}, &out, &err), 0);
    // Scan still succeeds and reports the model as not reported, leaving out the command_set line.
    EXPECT_THAT(out, HasSubstr("model=-1\nidentified=0\nmodel_name=model not reported\n"));
    EXPECT_THAT(out, Not(HasSubstr("command_set")));
}

// The lines of a traffic log that sent a frame.
std::vector<std::string> SentFrames(const std::string& logFolder) {
    std::vector<std::string> sent;
    std::error_code error;
    // A missing log folder yields no frames rather than an exception, as the error_code overload
    // does not throw.
    for (const auto& entry : std::filesystem::directory_iterator(logFolder, error)) {
        if (entry.path().filename().string().rfind("Proc_", 0) != 0) continue;
        std::stringstream in(ReadFileText(entry.path().string()));
        for (std::string line; std::getline(in, line);) {
            // Two characters past the colon is where the frame starts; 17 characters hold six
            // bytes as two hex digits each plus five spaces, such as "FE C3 00 00 00 C3".
            if (line.rfind("Send", 0) == 0) sent.push_back(line.substr(line.find(':') + 2, 17));
        }
    }
    return sent;
}

// Once the grace period has run out against an instrument that fell silent, motor off and
// heater off go out once each, without the further attempts that would each wait out the
// reply time limit again, and the tool says which may still be on.
TEST(CliEndToEnd, AfterTheGraceASilentInstrumentIsSwitchedOffOnceEach) {
    test::CTempDir tree;
    // The portable copy keeps its traffic log beside it, which SentFrames reads below.
    const std::string tool = CopyTool(tree, false);  // its traffic log beside it
    CMagStepMng program;
    program.AppendStep(MagStepPrm{600.0f, 300, 40.0f, 0.0f, 1});
    ASSERT_EQ(program.SaveProgram(tree.File("long.proc")), 0);
    CSimProcess sim({"--model", "9"});
    CChildProcess cli({tool, "run", tree.File("long.proc"), "--port", sim.port, "--lang", "en",
                       "--grace", "2", "--journal", tree.File("runs")});
    EXPECT_EQ(cli.ReadLine().rfind("time", 0), 0u);
    EXPECT_NE(cli.ReadLine(), "") << "a sample";
    // Freezing the simulator after the first sample makes the grace period of 2 seconds run out
    // against an instrument that never answers.
    sim.process.Signal(SIGSTOP);
    std::string out, err;
    EXPECT_EQ(cli.Wait(120000, &out, &err), 5) << err;
    EXPECT_THAT(err, Not(HasSubstr("Connection restored"))) << "it never came back";
    // Resuming the simulator after the tool has exited lets it end normally.
    sim.process.Signal(SIGCONT);
    EXPECT_THAT(err, HasSubstr("the motor could not be switched off and may still be on; the "
                               "heater could not be switched off and may still be on"));
    const std::vector<std::string> sent = SentFrames(tree.File("portable/log"));
    // Searching backwards finds the last handshake of the grace period's retries.
    const auto lastHandshake = std::find(sent.rbegin(), sent.rend(), "FE A0 00 00 00 A0");
    ASSERT_NE(lastHandshake, sent.rend()) << "the grace period's handshakes";
    // base() of a reverse iterator points one element past the one it refers to, so this range is
    // every frame sent after that last handshake.
    const std::vector<std::string> after(lastHandshake.base(), sent.end());
    // Exactly motor off then heater off, each once, with no further attempts after them.
    EXPECT_EQ(after, (std::vector<std::string>{"FE C3 00 00 00 C3", "FE C4 00 00 00 C4"}));
    EXPECT_THAT(JournalFacts(tree.File("runs")), HasSubstr("ending=failed\n"));
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

// The text of the one file in folder whose name ends in suffix; empty when there is none.
std::string OnlyFileEndingIn(const std::string& folder, const std::string& suffix) {
    std::string text;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // The name must be longer than the suffix, so a file named only ".run" does not count.
        if (name.size() > suffix.size() && name.ends_with(suffix)) {
            // A second match fails the test, while the text of the last match is kept.
            EXPECT_TRUE(text.empty()) << "a second " << name;
            text = ReadFileText(entry.path().string());
        }
    }
    return text;
}

TEST(CliEndToEnd, ATemperatureAboveTheLimitSwitchesTheHeaterOffAndEndsTheRunOnTheAlarm) {
    test::CTempDir dir;
    CMagStepMng program;
    program.AppendStep(MagStepPrm{600.0f, 300, 40.0f, 0.0f, 1});
    ASSERT_EQ(program.SaveProgram(dir.File("hot.proc")), 0);
    // The simulator's temperature is pinned at 80 so that it stays above the 50 limit given to the
    // tool.
    CSimProcess sim({"--model", "9", "--pin-temp", "80", "--transcript", dir.File("wire.txt")});
    std::string out, err;
    // Status 8 and outcome=alarm end a run stopped by the alarm.
    EXPECT_EQ(Cli({"run", dir.File("hot.proc"), "--port", sim.port, "--lang", "en", "--journal",
                   dir.Dir(), "--temp-limit", "50"},
                  &out, &err),
              8);
    EXPECT_THAT(out, HasSubstr("outcome=alarm"));
    EXPECT_THAT(err, HasSubstr("alarm: "));
    EXPECT_THAT(err, HasSubstr("Temperature above the limit: 80.0 °C (limit 50.0 °C)"));
    EXPECT_THAT(err, HasSubstr("heater switched off"));
    EXPECT_THAT(dir.Read("wire.txt"), HasSubstr("> FE C4 00 00 00 C4")) << "heater off";
    const std::string events = OnlyFileEndingIn(dir.Dir(), ".events.csv");
    // The events file records the alarm with the measured and limit values and the action taken,
    // heater off.
    EXPECT_THAT(events, HasSubstr(",alarm,temp_limit,80.0,50.0,heater off,"));
    // The facts file counts one alarm for the run.
    EXPECT_THAT(OnlyFileEndingIn(dir.Dir(), ".run"), HasSubstr("alarms=1"));
}

TEST(CliEndToEnd, StopOnAlarmEndsARecordingThatSwitchedNothingOn) {
    test::CTempDir dir;
    CSimProcess sim({"--model", "9", "--pin-temp", "80"});
    std::string out, err;
    // --stop-on-alarm makes even a recording end on the alarm, with the same status 8.
    EXPECT_EQ(Cli({"record", "--seconds", "600", "--port", sim.port, "--lang", "en", "--journal",
                   dir.Dir(), "--temp-limit", "50", "--stop-on-alarm"},
                  &out, &err),
              8);
    EXPECT_THAT(out, HasSubstr("outcome=alarm"));
    EXPECT_THAT(err, HasSubstr("Temperature above the limit"));
    // A recording turned nothing on, so no heater-off message is expected.
    EXPECT_THAT(err, Not(HasSubstr("heater switched off"))) << "nothing of the tool's heats";
}

// The tool watches an instrument with the thresholds the station keeps for it, not those
// of the first magnetic stirrer: here the second hot plate's limit of 50 °C.
TEST(CliEndToEnd, ARunUsesTheThresholdsOfTheInstrumentItRunsOn) {
    CSimProcess sim({"--model", "9", "--pin-temp", "80"});
    test::CTempDir tree;
    const std::string tool = CopyTool(tree, true);
    std::filesystem::create_directories(tree.File("config/quorvel"));
    // The first stirrer's port points at a path that does not exist and the second's at the
    // simulator; alarms are off in general but on for the second, with 500 tenths giving a limit
    // of 50.0 °C.
    std::ofstream(tree.File("config/quorvel/SoftParameter.ini"))
        << "[MagnetStir]\nMS_Port=" << tree.File("gone") << "\n[MagnetStir2]\nMS_Port=" << sim.port
        << "\n[Alarms]\nLimitOn=0\n[Alarms MagnetStir2]\nLimitOn=1\nLimitTenths=500\n";
    const std::vector<std::string> env{"XDG_STATE_HOME=" + tree.File("state"),
                                       "XDG_CONFIG_HOME=" + tree.File("config")};
    std::string out, err;
    // No --temp-limit is passed, so the 50.0 °C limit can only come from the settings for the
    // instrument on that port.
    EXPECT_EQ(CliAt(tool,
                    {"record", "--seconds", "600", "--port", sim.port, "--lang", "en", "--journal",
                     tree.Dir(), "--stop-on-alarm"},
                    env, &out, &err),
              8)
        << err;
    EXPECT_THAT(err, HasSubstr("Temperature above the limit: 80.0 °C (limit 50.0 °C)"));
}

}  // namespace
}  // namespace quorvel
