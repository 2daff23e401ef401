/*
 * Runs Prepare on one worker thread for each procedure handed over, in queue order. One mutex
 * guards the queue, the stopping flag and every procedure's preparing flag. handedOver_ wakes the
 * worker; prepared_ wakes a thread in WaitFor. The worker drops the lock while it prepares, so
 * HandOver and Done do not wait on a long preparation.
 */
#include "pascal/ProcedurePreparer.h"

#include <utility>

namespace vormel {

ProcedurePreparer::ProcedurePreparer(Prepare prepare)
    : prepare_(std::move(prepare)), thread_([this] { Work(); }) {}

ProcedurePreparer::~ProcedurePreparer() {
    {
        const std::lock_guard lock(mutex_);
        // Set under the lock, so the worker cannot miss it between testing its wait condition and
        // sleeping.
        stopping_ = true;
    }
    handedOver_.notify_one();
    thread_.join();
}

void ProcedurePreparer::HandOver(ProcedureInProgress& procedure) {
    {
        const std::lock_guard lock(mutex_);
        procedure.preparing = true;
        waiting_.push_back(&procedure);
    }
    handedOver_.notify_one();
}

bool ProcedurePreparer::Done(const ProcedureInProgress& procedure) {
    const std::lock_guard lock(mutex_);
    return !procedure.preparing;
}

void ProcedurePreparer::WaitFor(const ProcedureInProgress& procedure) {
    std::unique_lock lock(mutex_);
    prepared_.wait(lock, [&procedure] { return !procedure.preparing; });
}

// A failure of the preparation stays with its procedure, for the thread
// that writes it.
void ProcedurePreparer::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        handedOver_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        // Stopping wins over the queue: procedures still waiting are left unprepared.
        if (stopping_) return;
        ProcedureInProgress& procedure = *waiting_.front();
        waiting_.pop_front();
        lock.unlock();
        try {
            procedure.prepared = prepare_(procedure);
        } catch (...) {
            procedure.preparationFailure = std::current_exception();
        }
        lock.lock();
        // Cleared under the lock, and only after the result or failure is stored, so a thread that
        // sees it false also sees what was prepared.
        procedure.preparing = false;
        prepared_.notify_one();
    }
}

}  // namespace vormel
