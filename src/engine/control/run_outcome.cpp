/*
 * Joins a worker's thread and empties its slot for the next worker.
 */
#include "engine/control/run_outcome.h"

namespace quorvel {

int JoinWorker(CWorkerSlot& slot) {
    if (slot) {
        slot->Join();
        slot.reset();
    }
    return 0;
}

}  // namespace quorvel
