/*
 * Implements the run and record commands, which share one path. RunProgram or RunRecording fills a
 * plan with what only it needs, and Launch reads the common options into that plan and picks the
 * operator language. RunInstrument then prepares the instrument, connects, applies alarm
 * thresholds and the model, loads the program for a run and hands all of it to a run session. Stop
 * signals are only counted, into one shared atomic that the session is given. Each step returns an
 * exit status, and the first failure ends the path with its own.
 */
#include "cli/run_command.h"

#include <atomic>
#include <csignal>
#include <cstdio>

#include "cli/connect_instrument.h"
#include "cli/instrument_alarms.h"
#include "cli/run_instrument.h"
#include "cli/run_session.h"
#include "engine/control/alarm_settings.h"
#include "engine/control/task_queue.h"
#include "engine/experiment/exp_runs.h"
#include "engine/journal/journal_folder.h"
#include "language/language_info.h"
#include "platform/file_places.h"
#include "platform/remembered_settings.h"
#include "platform/station_settings.h"
#include "platform/ui_language.h"

namespace quorvel::cli {

// The first list holds the options that take a value, the second those that stand alone, as the
// help text shows them.
const CCliGrammar kRunGrammar{
    {"--port", "--model", "--csv", "--family", "--lang", "--journal", "--grace", "--temp-limit"},
    {"--help", "--stop-on-alarm"}};
const char kRunHelp[] = R"(Usage: quorvel-cli run PROGRAM [--port NAME] [--model N] [--csv FILE]
                         [--family magnetic|overhead] [--lang zh|en]
                         [--journal FOLDER] [--grace SECONDS]
                         [--temp-limit C] [--stop-on-alarm]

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
limits (up to a minute); a second Ctrl-C or SIGTERM ends the tool at once, writes the CSV,
says that the instrument's state is unknown and ends the journal as "interrupted".
When an instrument command fails (after the grace period), the tool says which, sends
motor off and heater off once each (no further attempts, each waiting at most 6 s for
its reply) and says which of them may still be on, then exits with status 5.

Alarms: every sample is checked as the station checks it (speed off its set value,
temperature not reached or too high, a temperature limit, an instrument that has not
answered for a while, a journal that cannot be written), with the instrument's thresholds
in SoftParameter.ini (the settings page writes them): the section the station keeps for
it where the station remembers an instrument of that family on its port ([Alarms] for the
first magnetic stirrer, [Alarms 2] for the first overhead stirrer, [Alarms MagnetStir2],
...), else [Alarms PORT] after its stable port name. Each alarm is printed on
standard error as "alarm: ..." when it comes and "alarm over: ..." when its condition
clears, and goes to the journal's ".events.csv" file. --temp-limit C sets the temperature
limit to C whole degrees: above it the heater is switched off by stopping the program as
Ctrl-C does, and the tool exits with status 8. --stop-on-alarm stops the run as Ctrl-C
does at the first alarm of any kind, and exits with status 8.

Exit status: 0 completed, 1 no instrument (or its model unknown), 2 bad arguments, 3 no log
folder, 4 the program was refused, 5 an instrument command failed, 6 stopped by a signal,
7 the CSV was not written, 8 stopped on an alarm.
)";

// The same options as run plus --seconds, which RunRecording requires.
const CCliGrammar kRecordGrammar{{"--seconds", "--port", "--model", "--csv", "--family", "--lang",
                                  "--journal", "--grace", "--temp-limit"},
                                 {"--help", "--stop-on-alarm"}};
const char kRecordHelp[] =
    R"(Usage: quorvel-cli record --seconds N [--port NAME] [--model N] [--csv FILE]
                            [--family magnetic|overhead] [--lang zh|en]
                            [--journal FOLDER] [--grace SECONDS]
                            [--temp-limit C] [--stop-on-alarm]

Records for N seconds, as the station's recording button does: one sample a second of set
and shown speed and temperature (overhead: speed and auxiliary reading), printed one line
each, then "outcome=...". A magnetic stirrer that does not report its model needs --model,
as for 'quorvel-cli run'. With --csv the samples are written as the station's export does.
Ctrl-C or SIGTERM ends the recording early and still writes the CSV. A recording whose
instrument failed ends with status 5, also when the failure came to light only after the N
seconds were up. Journal, grace period and alarms as for 'quorvel-cli run'; a recording
switches nothing on, so above the temperature limit it only raises the alarm.

Exit status as for 'quorvel-cli run'.
)";

namespace {

// Counted in the handler, which may run on any of the tool's threads.
std::atomic<int> g_signals{0};
// A signal handler may only touch lock-free atomics, so a platform without a lock-free int refuses
// to build rather than risk the count.
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free count");

void OnStopSignal(int) {
    // The handler does nothing else: each SIGINT or SIGTERM adds one, so whoever reads the count
    // can tell a first signal from a second.
    g_signals.fetch_add(1);
}

}  // namespace

const std::atomic<int>& CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Both signals are blocked while the handler runs, so one cannot interrupt the other's
    // handler.
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // Calling it again installs the same handler and returns the same count.
    return g_signals;
}

void ChooseLanguage(const CCliArgs& args) {
    CLanguageInfo* texts = CLanguageInfo::GetInstance();
    const std::string lang = args.Value("--lang");
    // --lang zh selects language 0 and en language 1; without it the user's default UI language
    // decides, Chinese giving 0 and anything else 1.
    texts->language =
        lang == "zh" ? 0 : (lang == "en" ? 1 : (UserDefaultUiLanguage() == kUiLangChinese ? 0 : 1));
    // Launch calls this before RunInstrument, so the texts from the data folder's language.csv are
    // in place before any operator text, such as a load complaint, is looked up.
    texts->InitLanguageText(FilePlaces().dataDir + "language/language.csv");
}

namespace {

void Complain(const std::string& text) {
    std::fprintf(stderr, "quorvel-cli: %s\n", text.c_str());
}

// Journals that an earlier run left unfinished (the tool or the station was killed).
class CUnfinishedReport final : public CControllerObserver {
    // Each unfinished run becomes one line on standard error with its start, its sample count and
    // its journal path.
    void OnUnfinishedRuns(const std::vector<CUnfinishedRun>& runs) override {
        for (const CUnfinishedRun& run : runs) {
            Complain("an earlier run did not end: started " + run.started + ", " +
                     std::to_string(run.samples) + " samples, journal " + run.csvPath);
        }
    }
};

int RunInstrument(const CPlan& plan, bool overhead) {
    CTaskQueue queue;
    CRunInstrument instrument(overhead, queue);
    CExpRuns& runs = instrument.Runs();
    // Without --journal the journals go to the default run journal folder.
    runs.journalFolder = plan.journal.empty() ? RunJournalFolder() : plan.journal;
    CUnfinishedReport unfinished;
    instrument.Controller().AddObserver(&unfinished);
    instrument.Controller().ReportUnfinishedRuns();
    // The observer is attached only around this one report, so unfinished runs are reported once
    // at the start, and it is detached before it leaves scope on the stack.
    instrument.Controller().RemoveObserver(&unfinished);
    // A negative grace period means --grace was not given, and the configured value is read
    // instead; --grace 30 gives 30000 ms, and 0 gives no grace at all.
    const long grace =
        plan.graceSeconds >= 0 ? plan.graceSeconds : ReadLinkGraceSeconds(FilePlaces().configDir);
    runs.linkGraceMs = static_cast<int>(grace * 1000);
    instrument.ApplyWaitSettings(FilePlaces().configDir);
    // Connecting comes before the thresholds because the section they are read from is chosen
    // through the connected channel.
    if (const int rc = ConnectInstrument(instrument.Channel(), plan.port); rc != kExitOk) return rc;
    // The thresholds of the instrument found, as the station keeps them for it.
    CAlarmThresholds thresholds =
        ReadAlarmThresholds(FilePlaces().configDir + std::string(kSettingsFileName),
                            InstrumentAlarmSection(instrument.Channel(), !overhead));
    if (plan.tempLimit >= 0) {
        thresholds.limitOn = true;
        // The limit is stored at ten times the whole degrees given, so --temp-limit 85 gives 850;
        // a negative limit means none was given and the file's setting stays.
        thresholds.limit = static_cast<int32_t>(plan.tempLimit * 10);
    }
    instrument.Controller().SetAlarmThresholds(thresholds);
    // When the model cannot be applied, for instance a magnetic stirrer that does not report it,
    // the command ends as "no instrument".
    if (!instrument.ApplyModel(static_cast<int>(plan.model))) return kExitNoInstrument;
    CProgramCells program;
    std::string complaint;
    // Only a program run loads a file; a recording goes on with an empty program. A refused
    // program prints its complaint and ends as refused.
    if (plan.kind == CRunKind::kProgram &&
        !instrument.LoadProgram(plan.program, &program, &complaint)) {
        Complain(complaint);
        return kExitRefused;
    }
    // The signal count is handed over as the session is built, after connecting and loading; the
    // session's result becomes the exit status.
    return CRunSession(instrument, queue, plan, CatchStopSignals()).Run(program);
}

// Empty when the common options are fine.
std::string ReadCommonOptions(const CCliArgs& args, CPlan* plan, bool* overhead) {
    // Without --family the stirrer is taken as magnetic; any word other than magnetic or overhead
    // is an error.
    const std::string family = args.Value("--family", "magnetic");
    *overhead = family == "overhead";
    if (!*overhead && family != "magnetic")
        return "unknown family '" + family + "' (magnetic or overhead)";
    // Model indexes run from 0 to 11 for magnetic stirrers and from 0 to 5 for overhead ones.
    const long maxModel = *overhead ? 5 : 11;
    if (args.values.count("--model") != 0 &&
        !ParseWholeNumber(args.Value("--model"), 0, maxModel, &plan->model)) {
        return "--model takes a model index from 0 to " + std::to_string(maxModel);
    }
    // A model still negative here means none was given, which a magnetic stirrer can make up for
    // by reporting its model and an overhead one cannot.
    if (*overhead && plan->model < 0)
        return "overhead stirrers cannot identify themselves: give --model 0..5";
    const std::string lang = args.Value("--lang");
    // Only checked here; ChooseLanguage applies it once all options have passed.
    if (!lang.empty() && lang != "zh" && lang != "en") return "--lang takes zh or en";
    if (args.values.count("--grace") != 0 &&
        !ParseWholeNumber(args.Value("--grace"), 0, kMaxLinkGraceSeconds, &plan->graceSeconds)) {
        return "--grace takes whole seconds from 0 to " + std::to_string(kMaxLinkGraceSeconds);
    }
    if (args.values.count("--temp-limit") != 0 &&
        !ParseWholeNumber(args.Value("--temp-limit"), 0, 500, &plan->tempLimit)) {
        return "--temp-limit takes whole degrees from 0 to 500";
    }
    plan->stopOnAlarm = args.Has("--stop-on-alarm");
    plan->port = args.Value("--port");
    plan->csv = args.Value("--csv");
    plan->journal = args.Value("--journal");
    // An empty result means every option passed; the checks stop at the first bad one, so only
    // that one is reported.
    return {};
}

// The plan comes by value, so this function fills its own copy with the common options before
// running it.
int Launch(const CCliArgs& args, CPlan plan, const char* command) {
    bool overhead = false;
    const std::string error = ReadCommonOptions(args, &plan, &overhead);
    if (!error.empty()) {
        std::fprintf(stderr, "quorvel-cli %s: %s\n", command, error.c_str());
        return kExitUsage;
    }
    ChooseLanguage(args);
    return RunInstrument(plan, overhead);
}

}  // namespace

int RunProgram(const CCliArgs& args) {
    // A run takes exactly one positional argument, the program file; none or two are usage errors.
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
