/*
 * Adapts the session's steps to the two stirrer families: applying the model, loading and checking
 * a program file as the program panel does, and printing one tab-separated sample line. The
 * magnetic family can ask the stirrer for its model when none is given, while the overhead family
 * takes the model it is handed. Loading reads the file, turns it into list rows, checks them
 * against the model's ranges and copies them back.
 */
#include "cli/run_families.h"

#include "device/instrument_models.h"
#include "engine/program_rows.h"
#include "language/language_info.h"
#include "platform/local_time.h"

namespace quorvel::cli {

namespace {

std::string Text(int id) {
    return CLanguageInfo::GetInstance()->GetText(id);
}

// Why a program file did not load, after the panel's text 144.
std::string LoadComplaint(int rc) {
    // Load codes map to panel text 144 plus a reason; any other nonzero code gets text 144 alone.
    switch (rc) {
        case 1:
            return Text(144) + " (made by a newer program)";
        case -2:
            return Text(144) + " (cannot read the file)";
        case -3:
            return Text(144) + " (not a program file of this instrument family)";
        case -4:
            return Text(144) + " (the file is cut short)";
        default:
            return Text(144);
    }
}

template <class Exp>
void PrintTimeAndSpeeds(const Exp& exp, std::FILE* out) {
    // The line shows the newest sample, so each log must already hold at least one entry when this
    // is called.
    const size_t last = exp.TimeLog.size() - 1;
    std::fprintf(out, "%s\t%d\t%d", FormatDateTime(LocalTimeOf(exp.TimeLog[last])).c_str(),
                 exp.SetSpeedLog[last], exp.ActSpeedLog[last]);
}

}  // namespace

bool CMagFamily::ApplyModel(Exp& exp, int model) {
    if (model < 0) {
        // A run on a guessed model would send commands the stirrer may not understand.
        if (exp.IdentifyModel() != 0 || exp.modelIndex < 0) {
            std::fprintf(stderr,
                         "quorvel-cli: the model is unknown: the stirrer did not report it, and "
                         "nothing was started.\n  Give the model with --model N (0 to 11 for "
                         "Lumo-1 to Lumo-12).\n");
            return false;
        }
        model = exp.modelIndex;
    }
    SetMagModel(exp, model);
    return true;
}

bool COhsFamily::ApplyModel(Exp& exp, int model) {
    SetOhsModel(exp, model);
    return true;
}

// As the panel: open the file, show it as list rows, check the rows, copy them back.
std::string CMagFamily::LoadProgram(Exp& exp, const std::string& path) {
    if (const int rc = exp.LoadProgram(path); rc != 0) return LoadComplaint(rc);
    // A file that loads but holds no steps is refused with text 149.
    if (exp.StepList().IsEmpty()) return Text(149);
    const auto rows = MagProgramRows(exp);
    std::string complaint;
    if (CheckMagProgramRows(rows, exp, &complaint) != 0) return complaint;
    // Rows are copied back into the experiment only after the check passes; a failed check returns
    // its complaint instead.
    MagRowsToProgram(rows, &exp);
    return {};
}

std::string COhsFamily::LoadProgram(Exp& exp, const std::string& path) {
    if (const int rc = exp.LoadProgram(path); rc != 0) return LoadComplaint(rc);
    if (exp.StepList().IsEmpty()) return Text(149);
    const auto rows = OhsProgramRows(exp, exp);
    std::string complaint;
    if (CheckOhsProgramRows(rows, exp, &complaint) != 0) return complaint;
    OhsRowsToProgram(rows, exp, &exp);
    return {};
}

void CMagFamily::PrintSample(const Exp& exp, std::FILE* out) {
    PrintTimeAndSpeeds(exp, out);
    std::fprintf(out, "\t%.1f\t%.1f\n", double{exp.Ch2SetLog.back()}, double{exp.Ch2ActLog.back()});
}

void COhsFamily::PrintSample(const Exp& exp, std::FILE* out) {
    PrintTimeAndSpeeds(exp, out);
    // The overhead family prints its set value as a whole number and its reading with one decimal,
    // where the magnetic family prints both temperatures with one decimal.
    std::fprintf(out, "\t%d\t%.1f\n", exp.Ch2SetLog.back(), double{exp.Ch2ActLog.back()});
}

}  // namespace quorvel::cli
