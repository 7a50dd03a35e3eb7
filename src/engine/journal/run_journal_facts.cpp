/*
 * Builds the key-value facts that head a run journal for the magnetic and overhead families, then
 * opens that journal. CommonFacts gives every run its family, model index and name, port and run
 * kind. AddProgram adds the loaded program path, the step count and one text per step, and it does
 * this only for program runs. Each family supplies its own step formatter as a lambda. Begin picks
 * the journal folder and passes the facts, together with the CSV header of the experiment type, to
 * the experiment's journal.
 */
#include "engine/journal/run_journal_facts.h"

#include "device/instrument_models.h"
#include "engine/experiment/mag_exp.h"
#include "engine/experiment/ohs_exp.h"
#include "engine/journal/journal_folder.h"
#include "engine/program/step_texts.h"

namespace quorvel {

namespace {

template <class Exp>
CJournalFacts CommonFacts(const Exp& exp, const char* family, const std::string& modelName,
                          CRunKind kind) {
    // The run fact is "program" only for CRunKind::kProgram; every other kind is written as
    // "recording".
    return {{"family", family},
            {"model", std::to_string(exp.modelIndex)},
            {"model_name", modelName},
            {"port", exp.devicePath},
            {"run", kind == CRunKind::kProgram ? "program" : "recording"}};
}

template <class Exp, class StepText>
void AddProgram(const Exp& exp, CRunKind kind, CJournalFacts* facts, StepText stepText) {
    // Any kind other than kProgram leaves the five common facts as they are.
    if (kind != CRunKind::kProgram) return;
    facts->emplace_back("program", exp.LoadedPath());
    const auto& steps = exp.StepList();
    facts->emplace_back("steps", std::to_string(steps.Count()));
    // Step keys count from 1, so a three-step program adds steps=3 and then step1, step2 and
    // step3.
    for (int i = 0; i < steps.Count(); ++i)
        facts->emplace_back("step" + std::to_string(i + 1), stepText(*steps.At(i)));
}

template <class Exp>
int Begin(Exp& exp, const std::string& instrument, CJournalFacts facts) {
    // An experiment's own journalFolder takes precedence, and an empty one falls back to the
    // shared runs folder.
    const std::string folder = exp.journalFolder.empty() ? RunJournalFolder() : exp.journalFolder;
    return exp.journal.Open(folder, instrument, CsvHeaderLine(Exp::ExportHeaderIds()),
                            std::move(facts));
}

}  // namespace

CJournalFacts MagJournalFacts(const CMagExp& exp, CRunKind kind) {
    CJournalFacts facts = CommonFacts(exp, "magnetic", MagModelName(exp.modelIndex), kind);
    AddProgram(exp, kind, &facts, [](const MagStepPrm& s) {
        std::string text = "run " + RunTimeText(s) + ", speed " + SpeedText(s) + ", temperature " +
                           TemText(s) + ", rest " + RestTimeText(s) + ", cycles " + CyclesText(s);
        // Programs that neither wait nor ramp keep the facts they always had.
        if (s.UsesHold()) {
            const std::string ramp = RampText(s);
            // For example, WaitTemp true with an empty ramp text adds ", wait yes, ramp none", and
            // a ramp text "5" gives ", ramp 5 C/min".
            text += std::string(", wait ") + (s.WaitTemp ? "yes" : "no") + ", ramp " +
                    (ramp.empty() ? "none" : ramp + " C/min");
        }
        return text;
    });
    return facts;
}

CJournalFacts OhsJournalFacts(const COhSExp& exp, CRunKind kind) {
    CJournalFacts facts = CommonFacts(exp, "overhead", OhsModelName(exp.modelIndex), kind);
    AddProgram(exp, kind, &facts, [](const OhSStepPrm& s) {
        return "run " + RunSecText(s) + " s, speed " + SpeedText(s) + ", level " +
               std::to_string(s.SetLevel);
    });
    return facts;
}

int BeginMagJournal(CMagExp& exp, CRunKind kind) {
    // The instrument name given to the journal is the model name, the same text that is stored as
    // model_name.
    return Begin(exp, MagModelName(exp.modelIndex), MagJournalFacts(exp, kind));
}

int BeginOhsJournal(COhSExp& exp, CRunKind kind) {
    return Begin(exp, OhsModelName(exp.modelIndex), OhsJournalFacts(exp, kind));
}

}  // namespace quorvel
