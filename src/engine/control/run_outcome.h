#pragma once

#include <atomic>
#include <memory>

#include "platform/worker_thread.h"

namespace quorvel {

// How the last worker of a run kind ended: -1 running, stopped or never run; 1 ended on a
// failed command; 0 a program that completed (or an overhead timer that ran out).
using CRunOutcome = std::atomic<int>;
using CWorkerSlot = std::unique_ptr<CWorkerThread>;

// Waits for the worker of a slot, destroys its thread object and clears the slot.
// Harmless on an empty slot. Always 0.
int JoinWorker(CWorkerSlot& slot);

}  // namespace quorvel
