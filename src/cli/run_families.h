#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/mag_exp.h"
#include "engine/ohs_exp.h"
#include "engine/program_plan.h"
#include "engine/run_control.h"

namespace quorvel::cli {

// What a run needs to know about an instrument family.
struct CMagFamily {
    using Exp = CMagExp;
    static constexpr const char* kColumns = "time\tset_speed\tspeed\tset_temp\ttemp";

    // Identifies the model (or takes the given one, >= 0) and applies it as the panel does;
    // false, having said why, when the stirrer did not report it and none was given.
    static bool ApplyModel(Exp& exp, int model);
    // Loads and checks a ".proc" file; empty when it can run, otherwise why not.
    static std::string LoadProgram(Exp& exp, const std::string& path);
    static CProgramPlan Plan(const Exp& exp) {
        return MagProgramPlan(exp.StepList(), exp.hasStir != 0);
    }
    static int Start(Exp& exp, CRunKind kind, CMessageTarget* target) {
        return StartMagRun(exp, kind, target);
    }
    static int Stop(Exp& exp, CRunKind kind, CSwitchOff* off, CSwitchOffTries tries) {
        return StopMagRun(exp, kind, off, tries);
    }
    static void PrintSample(const Exp& exp, std::FILE* out);
    static int Export(const Exp& exp, const std::string& path) { return exp.ExportCsv(path); }
};

struct COhsFamily {
    using Exp = COhSExp;
    static constexpr const char* kColumns = "time\tset_speed\tspeed\taux_state\taux";

    static bool ApplyModel(Exp& exp, int model);
    static std::string LoadProgram(Exp& exp, const std::string& path);
    static CProgramPlan Plan(const Exp& exp) {
        return OhsProgramPlan(exp.StepList(), exp.hasStir != 0, exp.cmdSetB != 0);
    }
    static int Start(Exp& exp, CRunKind kind, CMessageTarget* target) {
        return StartOhsRun(exp, kind, target);
    }
    static int Stop(Exp& exp, CRunKind kind, CSwitchOff* off, CSwitchOffTries tries) {
        return StopOhsRun(exp, kind, off, tries);
    }
    static void PrintSample(const Exp& exp, std::FILE* out);
    static int Export(const Exp& exp, const std::string& path) { return exp.ExportCsvOhS(path); }
};

}  // namespace quorvel::cli
