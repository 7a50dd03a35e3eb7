/*
 * Gives the journal folder as the program directory followed by "runs/".
 */
#include "engine/journal_folder.h"

#include "platform/program_dir.h"

namespace quorvel {

std::string RunJournalFolder() {
    return ProgramDir() + "runs/";
}

}  // namespace quorvel
