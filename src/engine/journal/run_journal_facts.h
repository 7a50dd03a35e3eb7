#pragma once

#include "engine/control/run_kind.h"
#include "engine/journal/run_journal.h"

namespace quorvel {

class CMagExp;
class COhSExp;

// The facts a reader of a journal needs later: instrument family, model and port, the
// kind of run, and for a program its file and every step.
CJournalFacts MagJournalFacts(const CMagExp& exp, CRunKind kind);
CJournalFacts OhsJournalFacts(const COhSExp& exp, CRunKind kind);

// Starts the journal of a recording or program run that has just cleared the run data.
// 0 started (its writer reports a failure later); -1 not writable (the run goes on in
// memory; the journal keeps the notice).
int BeginMagJournal(CMagExp& exp, CRunKind kind);
int BeginOhsJournal(COhSExp& exp, CRunKind kind);

}  // namespace quorvel
