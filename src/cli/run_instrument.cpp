/*
 * Builds what one run of the tool drives: a single experiment (magnetic or overhead), a family
 * object over it, and a controller that owns that family. Callers connect through Channel(), which
 * points at the same experiment, before ApplyModel identifies or applies the model. Whichever of
 * mag_ and ohs_ is set chooses how the model is checked, whether wait settings apply, and how the
 * header and each sample line look. The controller is released before the experiments it works on.
 */
#include "cli/run_instrument.h"

#include "engine/experiment/mag_exp.h"
#include "engine/experiment/ohs_exp.h"
#include "engine/family/mag_family.h"
#include "engine/family/ohs_family.h"
#include "language/language_info.h"
#include "language/text_ids.h"
#include "platform/local_time.h"
#include "platform/station_settings.h"

namespace quorvel::cli {

namespace {

// Looks a text up by its id in the current language.
std::string Text(int id) {
    return CLanguageInfo::GetInstance()->GetText(id);
}

// Why a program file did not load, after the panel's text 144.
std::string LoadComplaint(int rc) {
    // Maps OpenProgram's return codes to a reason appended to the "not opened" text; any other
    // non-zero code, for example -1, gets the bare text.
    switch (rc) {
        case 1:
            return Text(kTextProgramNotOpened) + " (made by a newer program)";
        case -2:
            return Text(kTextProgramNotOpened) + " (cannot read the file)";
        case -3:
            return Text(kTextProgramNotOpened) + " (not a program file of this instrument family)";
        case -4:
            return Text(kTextProgramNotOpened) + " (the file is cut short)";
        default:
            return Text(kTextProgramNotOpened);
    }
}

}  // namespace

// Exactly one experiment is created. channel_ points into it without owning it, and the family is
// built over that same experiment.
CRunInstrument::CRunInstrument(bool overhead, COwnerThread& owner) {
    std::unique_ptr<CInstrumentFamily> family;
    if (overhead) {
        ohs_ = std::make_unique<COhSExp>();
        channel_ = ohs_.get();
        family = std::make_unique<COhsFamily>(*ohs_);
    } else {
        mag_ = std::make_unique<CMagExp>();
        channel_ = mag_.get();
        family = std::make_unique<CMagFamily>(*mag_);
    }
    // The controller takes over the family; owner is handed on to it unchanged.
    controller_ = std::make_unique<CInstrumentController>(std::move(family), owner);
}

// The controller goes first: it ends what still runs on the experiment.
CRunInstrument::~CRunInstrument() {
    controller_.reset();
}

// Only a magnetic experiment with a negative model asks the stirrer. For an overhead experiment,
// or when a model >= 0 is given, the number goes to the family unchecked.
bool CRunInstrument::ApplyModel(int model) {
    // A run on a guessed model would send commands the stirrer may not understand.
    if (mag_ && model < 0) {
        // A non-zero return from identification and a negative modelIndex afterwards both count as
        // an unreported model; nothing is applied and the caller gets false.
        if (mag_->IdentifyModel() != 0 || mag_->modelIndex < 0) {
            std::fprintf(stderr,
                         "quorvel-cli: the model is unknown: the stirrer did not report it, and "
                         "nothing was started.\n  Give the model with --model N (0 to 11 for "
                         "Lumo-1 to Lumo-12).\n");
            return false;
        }
        // The reported index is used as if it had been given; for example, a stirrer that reports
        // 3 gets model 3 applied.
        model = mag_->modelIndex;
    }
    controller_->Family().ApplyModel(model);
    return true;
}

void CRunInstrument::ApplyWaitSettings(const std::string& configDir) {
    // An overhead experiment has no temperature waits, so the settings are left unread.
    if (!mag_) return;
    mag_->waitToleranceTenths = ReadWaitToleranceTenths(configDir);
    // The longest wait is read in minutes and kept in seconds; for example, 5 minutes becomes 300.
    mag_->maxWaitSeconds = ReadMaxWaitMinutes(configDir) * 60;
}

bool CRunInstrument::LoadProgram(const std::string& path, CProgramCells* cells,
                                 std::string* complaint) {
    // A code of 0 means the program loaded. Any other code becomes the complaint and leaves cells
    // as they were.
    if (const int rc = controller_->Family().OpenProgram(path); rc != 0) {
        *complaint = LoadComplaint(rc);
        return false;
    }
    *cells = controller_->Family().ProgramCells();
    return true;
}

const char* CRunInstrument::Columns() const {
    // The header lists the fields in the order PrintSample writes them.
    return mag_ ? "time\tset_speed\tspeed\tset_temp\ttemp"
                : "time\tset_speed\tspeed\taux_state\taux";
}

void CRunInstrument::PrintSample(const CRunSample& s, std::FILE* out) const {
    // Every line starts with the sample's local date and time, then the set and shown speed as
    // whole numbers, separated by tabs.
    std::fprintf(out, "%s\t%d\t%d", FormatDateTime(LocalTimeOf(s.time)).c_str(), s.setSpeed,
                 s.speed);
    if (mag_) {
        // Both temperatures are kept in tenths of a degree; for example, secondSet 655 prints as
        // 65.5.
        std::fprintf(out, "\t%.1f\t%.1f\n", s.secondSet / 10.0, s.second / 10.0);
    } else {
        // The reading's state prints as a whole number, and its value in tenths.
        std::fprintf(out, "\t%d\t%.1f\n", s.secondSet, s.second / 10.0);
    }
}

}  // namespace quorvel::cli
