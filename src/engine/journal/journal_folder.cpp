/*
 * Reads the journal folder from FilePlaces() on every call.
 */
#include "engine/journal/journal_folder.h"

#include "platform/file_places.h"

namespace quorvel {

std::string RunJournalFolder() {
    return FilePlaces().journalDir;
}

}  // namespace quorvel
