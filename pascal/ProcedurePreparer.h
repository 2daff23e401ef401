#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "pascal/ProcedureInProgress.h"

namespace vormel {

// Prepares laid-out procedures on a thread of its own, one after another in
// the order they are handed over, while the generating thread lays out the
// next lists and writes the procedures prepared before. A procedure handed
// over must stay where it is until it is done or the preparer is gone; the
// preparer goes once the procedure it is working on is done.
class ProcedurePreparer {
public:
    using Prepare = std::function<std::unique_ptr<PreparedProcedure>(const ProcedureInProgress&)>;

    explicit ProcedurePreparer(Prepare prepare);
    ProcedurePreparer(const ProcedurePreparer&) = delete;
    ProcedurePreparer& operator=(const ProcedurePreparer&) = delete;
    ~ProcedurePreparer();

    void HandOver(ProcedureInProgress& procedure);
    // Whether the procedure is prepared (or was never handed over).
    bool Done(const ProcedureInProgress& procedure);
    void WaitFor(const ProcedureInProgress& procedure);

private:
    void Work();

    Prepare prepare_;
    std::mutex mutex_;
    std::condition_variable handedOver_;
    std::condition_variable prepared_;
    std::deque<ProcedureInProgress*> waiting_;
    bool stopping_ = false;
    std::thread thread_;  // started last, once the members above exist
};

}  // namespace vormel
