#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/control/run_kind.h"
#include "engine/control/run_sample.h"
#include "engine/program/program_plan.h"

namespace quorvel {

class CExpRuns;
class CFrameComProc;

enum class CFamilyKind { kMagnetic, kOverhead };

// Language ids of what the station says about one function: its button's captions, why
// it did not start or stop, how it ended, and its name in questions.
struct CFunctionTexts {
    int startCaption = 0;
    int stopCaption = 0;
    int startFailure = 0;
    int stopFailure = 0;
    int endedNormally = 0;
    int endedOnFailure = 0;
    int name = 0;
};

// What distinguishes the instrument families as plain data.
struct CFamilyInfo {
    CFamilyKind family;
    const char* name;              // "magnetic", "overhead"
    const char* logName;           // the traffic log's name before its time stamp
    const char* programExtension;  // of the family's program files
    // The second channel: temperature (set and shown) or the auxiliary reading (its state
    // and value).
    bool secondIsTemperature;
    // The timer run ends by itself when the instrument's countdown is over; without, it
    // goes on until stopped.
    bool timerEndsItsRun;
    std::array<CFunctionTexts, kRunKindCount> functions;

    const CFunctionTexts& TextsOf(CRunKind kind) const { return functions[IndexOf(kind)]; }
};

// What the operator typed for a manual function; the family stores and checks it.
struct CRunRequest {
    std::string speed;
    std::string temp;  // magnetic
    int heatMode = 0;  // magnetic: 1 to 3, 0 none chosen
    int level = 0;     // overhead: 1 to 3, 0 none chosen
    std::string hours;
    std::string minutes;
};

// A step program as a list shows it: a row of cell texts per step, in the list's column
// order after the step number.
using CProgramCells = std::vector<std::vector<std::string>>;

// What switching the instrument off after a program left behind, part by part.
enum class CPartState { kAbsent, kOff, kMayBeOn };
struct CSwitchOff {
    CPartState motor = CPartState::kAbsent;
    CPartState heater = CPartState::kAbsent;
};

// One instrument of a family, as the run coordination sees it: the code that differs
// between the magnetic and the overhead stirrer, over its experiment. Everything else
// asks it instead of knowing the family.
class CInstrumentFamily {
public:
    virtual ~CInstrumentFamily() = default;

    virtual const CFamilyInfo& Info() const = 0;
    virtual CExpRuns& Runs() = 0;
    virtual const CExpRuns& Runs() const = 0;
    virtual CFrameComProc& Channel() = 0;
    virtual const CFrameComProc& Channel() const = 0;

    // The model: its index, name, and what it has; applying one sets its capabilities
    // and command set (an unknown index becomes the family's default).
    virtual int ModelIndex() const = 0;
    virtual std::string ModelName() const = 0;
    virtual void ApplyModel(int index) = 0;
    virtual bool Has(CRunKind kind) const = 0;

    // The worker of a kind.
    virtual std::function<int()> Worker(CRunKind kind) = 0;
    // The command a stop of the kind sends before its worker ends (0: none or done).
    virtual int StopCommand(CRunKind kind) = 0;
    // After a stopped program: the motor off, then the heater whatever the motor gave.
    virtual CSwitchOff SwitchOff() = 0;

    // A recording or program starts: its run data are cleared and its journal begins.
    virtual void BeginRecordedRun(CRunKind kind) = 0;
    virtual void StoreSample(const CRunSample& sample) = 0;
    virtual size_t SampleCount() const = 0;
    // Sample i < SampleCount() of the run data.
    virtual CRunSample SampleAt(size_t i) const = 0;
    // 0 written; -1 empty path; -2 not creatable; -3 not completely written.
    virtual int ExportCsv(const std::string& path) const = 0;

    // Stores the operator's values for a start and checks them. 0 fine; 1 refused, with
    // the complaint.
    virtual int StoreRequest(CRunKind kind, const CRunRequest& request, std::string* complaint) = 0;

    // Step programs. The check of the rows before a run or a save: 0 fine; -1 with the
    // complaint.
    virtual int CheckProgram(const CProgramCells& cells, std::string* complaint) const = 0;
    // The rows become the program the program worker walks.
    virtual void UseProgram(const CProgramCells& cells) = 0;
    // Written from a program of its own: the running program is never touched.
    virtual int SaveProgram(const CProgramCells& cells, const std::string& path) const = 0;
    // Loads a file into the experiment's program (codes of the program file reader).
    virtual int OpenProgram(const std::string& path) = 0;
    virtual CProgramCells ProgramCells() const = 0;
    virtual CProgramPlan PlanOf(const CProgramCells& cells) const = 0;
};

}  // namespace quorvel
