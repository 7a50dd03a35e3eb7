#include "cli/run_command.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "cli/connect_instrument.h"
#include "cli/message_queue.h"
#include "cli/progress_report.h"
#include "cli/run_families.h"
#include "cli/run_report.h"
#include "engine/journal_folder.h"
#include "engine/run_texts.h"
#include "engine/unfinished_runs.h"
#include "engine/worker_messages.h"
#include "language/language_info.h"
#include "platform/clock.h"
#include "platform/file_places.h"
#include "platform/local_time.h"
#include "platform/station_settings.h"
#include "platform/ui_language.h"
#include "platform/worker_thread.h"

namespace quorvel::cli {

const CCliGrammar kRunGrammar{
    {"--port", "--model", "--csv", "--family", "--lang", "--journal", "--grace"}, {"--help"}};
const char kRunHelp[] = R"(Usage: quorvel-cli run PROGRAM [--port NAME] [--model N] [--csv FILE]
                         [--family magnetic|overhead] [--lang zh|en]
                         [--journal FOLDER] [--grace SECONDS]

Runs a step program unattended, as the station's program button does: connects (the named
port, or the first port that answers), identifies the magnetic stirrer's model (or takes
--model; a stirrer that does not report its model is never run on a guess: without
--model the tool then stops before any set or switch command, says so and exits with
status 1), loads PROGRAM (".proc" for magnetic, ".proc_os" for overhead stirrers), checks
its steps against the model's ranges with the station's messages, and runs it. Prints one
line per sample (time, set and shown speed, set and shown temperature; for overhead
stirrers the auxiliary reading's state and value) and at the end "outcome=...".
On standard error it first says how long the program will take, then where it is: on a
terminal a progress bar with the step, cycle, phase, the phase's time left and the end,
drawn again in place every second; otherwise (a pipe, a log file) one such line per phase.
With --csv the recorded samples are written as the station's export writes them.

Every sample also goes to the run's journal as it arrives: a CSV in the export's format in
the folder "runs" beside the program (or --journal FOLDER), named after the model and the
start time, with a ".run" file of the run's facts beside it; "journal=PATH" at the end names
it. A
journal of an earlier run that never ended is reported once at the start.
When the instrument stops answering, the run keeps retrying for a grace period (--grace
SECONDS, else LinkGraceSeconds in section [Station] of SoftParameter.ini, else 60; 0 ends
the run at the first failed command), records no sample meanwhile, and sends its set
values again when the instrument answers.

Overhead stirrers cannot identify themselves: --family overhead needs --model 0..5.
Ctrl-C or SIGTERM stops the program as the station does (motor and heater off) and still
writes the CSV. Against an instrument that does not answer that stop waits out its time
limits (up to a minute); a second Ctrl-C or SIGTERM ends the tool at once, writes the CSV
and says that the instrument's state is unknown.
When an instrument command fails, the tool says which, switches motor and heater off (or
says which of them may still be on) and exits with status 5.

Exit status: 0 completed, 1 no instrument (or its model unknown), 2 bad arguments, 3 no log
folder, 4 the program was refused, 5 an instrument command failed, 6 stopped by a signal,
7 the CSV was not written.
)";

const CCliGrammar kRecordGrammar{
    {"--seconds", "--port", "--model", "--csv", "--family", "--lang", "--journal", "--grace"},
    {"--help"}};
const char kRecordHelp[] =
    R"(Usage: quorvel-cli record --seconds N [--port NAME] [--model N] [--csv FILE]
                            [--family magnetic|overhead] [--lang zh|en]
                            [--journal FOLDER] [--grace SECONDS]

Records for N seconds, as the station's recording button does: one sample a second of set
and shown speed and temperature (overhead: speed and auxiliary reading), printed one line
each, then "outcome=...". A magnetic stirrer that does not report its model needs --model,
as for 'quorvel-cli run'. With --csv the samples are written as the station's export does.
Ctrl-C or SIGTERM ends the recording early and still writes the CSV. A recording whose
instrument failed ends with status 5, also when the failure came to light only after the N
seconds were up. Journal and grace period as for 'quorvel-cli run'.

Exit status as for 'quorvel-cli run'.
)";

namespace {

constexpr int kExitRefused = 4;
constexpr int kExitFailed = 5;
constexpr int kExitStopped = 6;
constexpr int kExitCsv = 7;
constexpr int kPollMs = 100;
constexpr int kSignalPollMs = 50;

// Counted in the handler, which may run on any of the tool's threads.
std::atomic<int> g_signals{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free count");

void OnStopSignal(int) {
    g_signals.fetch_add(1);
}

void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void Complain(const std::string& text) {
    std::fprintf(stderr, "quorvel-cli: %s\n", text.c_str());
}

// The plan of one run, read from the command line.
struct CPlan {
    CRunKind kind = CRunKind::kRecord;
    std::string program;
    long seconds = 0;
    std::string port;
    long model = -1;
    std::string csv;
    std::string journal;     // folder; empty: the station's
    long graceSeconds = -1;  // -1: from the settings file
};

enum class CEnd { kCompleted, kFailed, kStopped };

int ExitOf(CEnd end) {
    switch (end) {
        case CEnd::kCompleted:
            return kExitOk;
        case CEnd::kFailed:
            return kExitFailed;
        case CEnd::kStopped:
            break;
    }
    return kExitStopped;
}

const char* NameOf(CEnd end) {
    switch (end) {
        case CEnd::kCompleted:
            return "completed";
        case CEnd::kFailed:
            return "failed";
        case CEnd::kStopped:
            break;
    }
    return "stopped";
}

template <class Family>
int WriteCsv(const typename Family::Exp& exp, const std::string& path) {
    const CLanguageInfo* texts = CLanguageInfo::GetInstance();
    if (exp.SetSpeedLog.empty()) {
        Complain(texts->GetText(155));
        return kExitCsv;
    }
    if (Family::Export(exp, path) != 0) {
        Complain(texts->GetText(160) + " (" + path + ")");
        return kExitCsv;
    }
    return kExitOk;
}

// Prints the outcome, writes the CSV when asked and gives the exit status.
template <class Family>
int Conclude(const typename Family::Exp& exp, const CPlan& plan, CEnd end) {
    std::printf("outcome=%s\n", NameOf(end));
    if (const std::string journal = exp.journal.CsvPath(); !journal.empty())
        std::printf("journal=%s\n", journal.c_str());
    std::fflush(stdout);
    const int csv = plan.csv.empty() ? kExitOk : WriteCsv<Family>(exp, plan.csv);
    return end == CEnd::kCompleted && csv != kExitOk ? csv : ExitOf(end);
}

// Plays the panel: takes the workers' messages, records and prints the samples, and stops
// the run when its time is up or a signal asks for it. Nobody watches the instrument, so
// a program that fails is switched off as a stopped one is.
template <class Family>
class CSession {
public:
    CSession(typename Family::Exp& exp, const CPlan& plan) : exp_(exp), plan_(plan) {}

    CEnd Run() {
        if (plan_.kind == CRunKind::kProgram) progress_.Begin(Family::Plan(exp_));
        if (const int rc = Family::Start(exp_, plan_.kind, &queue_); rc != 0) {
            Complain(rc == -2 ? "the system refused a thread for the run"
                              : "the run did not start");
            return CEnd::kFailed;
        }
        TellJournalFailure();
        std::printf("%s\n", Family::kColumns);
        const int64_t deadline = MonotonicMs() + plan_.seconds * 1000;
        for (;;) {
            if (g_signals != 0) return StopNow(CEnd::kStopped);
            if (plan_.kind == CRunKind::kRecord && MonotonicMs() >= deadline)
                return StopNow(CEnd::kCompleted);
            const auto message = queue_.Take(kPollMs);
            if (message && Handle(*message)) {
                progress_.Finish();
                return ended_ == CEnd::kFailed ? Failed() : ended_;
            }
        }
    }

private:
    // Once per failure: the run goes on in memory.
    void TellJournalFailure() {
        std::string reason;
        if (exp_.journal.TakeFailureNotice(&reason)) {
            progress_.Clear();
            Complain("the run's journal cannot be written (" + reason +
                     "); the run goes on, its samples are kept in memory");
        }
    }

    // True when the message ended the run.
    bool Handle(const CMessage& m) {
        if (m.msg == WM_RECORD_DATA) {
            progress_.Clear();
            exp_.AppendSample(m.wParam, m.lParam, NowSeconds());
            // A sample printed is a sample on disk: whoever kills the tool finds every line
            // it saw in the journal.
            exp_.journal.WaitIdle();
            Family::PrintSample(exp_, stdout);
            std::fflush(stdout);
            TellJournalFailure();
            progress_.OnSample();
            return false;
        }
        if (m.msg == WM_PROG_POSITION) {
            progress_.OnPosition(m.wParam, m.lParam);
            return false;
        }
        if (m.msg == WM_LINK_STATE) {
            progress_.Clear();
            TellLinkState(m.lParam);
            progress_.Refresh();
            return false;
        }
        if (m.msg != WM_PROGRAM_END && m.msg != WM_RECORD_END) return false;
        plan_.kind == CRunKind::kProgram ? exp_.JoinProgWorker() : exp_.JoinRecordWorker();
        ended_ = m.wParam == 0 ? CEnd::kCompleted : CEnd::kFailed;
        return true;
    }

    // True when the run ended on its own while it was being stopped.
    bool Drain() {
        bool ended = false;
        while (const auto message = queue_.Take(0))
            ended = Handle(*message) || ended;
        return ended;
    }

    static void TellLinkState(intptr_t secondsLeft) {
        const CLanguageInfo* texts = CLanguageInfo::GetInstance();
        if (secondsLeft == kLinkBack) {
            Complain(texts->GetText(kTextLinkBack));
        } else {
            Complain(texts->GetText(kTextLinkLost) + " (" + std::to_string(secondsLeft) +
                     " s left)");
        }
    }

    CEnd ReportFailure() {
        Complain("the run failed: " + ExchangeFailureText(exp_.LastFailure()));
        return CEnd::kFailed;
    }

    // The worker ended on a failed command: say which, and switch a program off.
    CEnd Failed() {
        ReportFailure();
        if (plan_.kind == CRunKind::kProgram) StopSequence();
        return CEnd::kFailed;
    }

    CEnd StopNow(CEnd end) {
        progress_.Finish();
        StopSequence();
        if (Drain() && ended_ == CEnd::kFailed) return ReportFailure();
        // A deadline that came while a failing command waited out its time limits: the
        // stop kept the worker from reporting, but the failure came before it.
        if (end == CEnd::kCompleted && exp_.LastExchange().result != 0) return ReportFailure();
        return end;
    }

    // The stop sequence runs on a thread of its own: against a silent instrument it waits
    // out every time limit, and a further signal must end the tool without waiting. The
    // first signal is the one that asked for the stop, if any did.
    void StopSequence() {
        const int signalsBefore = std::min(g_signals.load(), 1);
        CSwitchOff off;
        int rc = 0;
        const auto sequence = [&] {
            rc = Family::Stop(exp_, plan_.kind, &off);
            return 0;
        };
        if (const auto thread = CWorkerThread::Start(sequence)) {
            while (!thread->Finished()) {
                if (g_signals > signalsBefore) EndAtOnce();
                SleepMs(kSignalPollMs);
            }
        } else {
            sequence();
        }
        if (rc == -1) Complain("the channel stayed busy: the run was not stopped");
        if (const std::string text = SwitchOffText(off); !text.empty()) Complain(text);
    }

    // Leaves the stop sequence running and ends the process: its thread may be inside a
    // time limit that nothing can cut short.
    [[noreturn]] void EndAtOnce() {
        Complain(
            "stopped at once: the instrument's state is unknown (motor and heater may "
            "still be on)");
        const int status = Conclude<Family>(exp_, plan_, CEnd::kStopped);
        std::fflush(nullptr);
        std::_Exit(status);
    }

    typename Family::Exp& exp_;
    const CPlan& plan_;
    CMessageQueue queue_;
    CProgressReport progress_ = CProgressReport::ForStderr();
    CEnd ended_ = CEnd::kFailed;
};

// Journals that an earlier run left unfinished (the tool or the station was killed).
void ReportUnfinishedRuns(const std::string& folder) {
    for (const CUnfinishedRun& run : TakeUnfinishedRuns(folder)) {
        Complain("an earlier run did not end: started " + run.started + ", " +
                 std::to_string(run.samples) + " samples, journal " + run.csvPath);
    }
}

template <class Family>
int RunFamily(const CPlan& plan) {
    typename Family::Exp exp;
    exp.journalFolder = plan.journal.empty() ? RunJournalFolder() : plan.journal;
    ReportUnfinishedRuns(exp.journalFolder);
    const long grace =
        plan.graceSeconds >= 0 ? plan.graceSeconds : ReadLinkGraceSeconds(FilePlaces().configDir);
    exp.linkGraceMs = static_cast<int>(grace * 1000);
    if (const int rc = ConnectInstrument(exp, plan.port); rc != kExitOk) return rc;
    if (!Family::ApplyModel(exp, static_cast<int>(plan.model))) return kExitNoInstrument;
    if (plan.kind == CRunKind::kProgram) {
        const std::string complaint = Family::LoadProgram(exp, plan.program);
        if (!complaint.empty()) {
            std::fprintf(stderr, "quorvel-cli: %s\n", complaint.c_str());
            return kExitRefused;
        }
    }
    CatchStopSignals();
    const CEnd end = CSession<Family>(exp, plan).Run();
    exp.journal.WaitIdle();  // the journal is complete before the outcome is told
    return Conclude<Family>(exp, plan, end);
}

void ChooseLanguage(const CCliArgs& args) {
    CLanguageInfo* texts = CLanguageInfo::GetInstance();
    const std::string lang = args.Value("--lang");
    texts->language =
        lang == "zh" ? 0 : (lang == "en" ? 1 : (UserDefaultUiLanguage() == kUiLangChinese ? 0 : 1));
    texts->InitLanguageText(FilePlaces().dataDir + "language/language.csv");
}

// Empty when the common options are fine.
std::string ReadCommonOptions(const CCliArgs& args, CPlan* plan, bool* overhead) {
    const std::string family = args.Value("--family", "magnetic");
    *overhead = family == "overhead";
    if (!*overhead && family != "magnetic")
        return "unknown family '" + family + "' (magnetic or overhead)";
    const long maxModel = *overhead ? 5 : 11;
    if (args.values.count("--model") != 0 &&
        !ParseWholeNumber(args.Value("--model"), 0, maxModel, &plan->model)) {
        return "--model takes a model index from 0 to " + std::to_string(maxModel);
    }
    if (*overhead && plan->model < 0)
        return "overhead stirrers cannot identify themselves: give --model 0..5";
    const std::string lang = args.Value("--lang");
    if (!lang.empty() && lang != "zh" && lang != "en") return "--lang takes zh or en";
    if (args.values.count("--grace") != 0 &&
        !ParseWholeNumber(args.Value("--grace"), 0, kMaxLinkGraceSeconds, &plan->graceSeconds)) {
        return "--grace takes whole seconds from 0 to " + std::to_string(kMaxLinkGraceSeconds);
    }
    plan->port = args.Value("--port");
    plan->csv = args.Value("--csv");
    plan->journal = args.Value("--journal");
    return {};
}

int Launch(const CCliArgs& args, CPlan plan, const char* command) {
    bool overhead = false;
    const std::string error = ReadCommonOptions(args, &plan, &overhead);
    if (!error.empty()) {
        std::fprintf(stderr, "quorvel-cli %s: %s\n", command, error.c_str());
        return kExitUsage;
    }
    ChooseLanguage(args);
    return overhead ? RunFamily<COhsFamily>(plan) : RunFamily<CMagFamily>(plan);
}

}  // namespace

int RunProgram(const CCliArgs& args) {
    if (args.positional.size() != 1) {
        std::fprintf(stderr, "quorvel-cli run: give exactly one program file\n");
        return kExitUsage;
    }
    CPlan plan;
    plan.kind = CRunKind::kProgram;
    plan.program = args.positional[0];
    return Launch(args, plan, "run");
}

int RunRecording(const CCliArgs& args) {
    CPlan plan;
    if (!args.positional.empty() ||
        !ParseWholeNumber(args.Value("--seconds"), 1, 31L * 24 * 3600, &plan.seconds)) {
        std::fprintf(
            stderr,
            "quorvel-cli record: --seconds takes a whole number of seconds (1 to 2678400)\n");
        return kExitUsage;
    }
    return Launch(args, plan, "record");
}

}  // namespace quorvel::cli
