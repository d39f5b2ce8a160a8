/*
 * Shares out numbered jobs between the caller and a set of parked threads, all drawing indices
 * from one atomic counter until it reaches the job count. Run publishes a round under the mutex,
 * and the changed round number is what lets Loop past its wait. The round's state is shared, so
 * one Run must return before the next begins.
 */
#include "engine/navigation/NavBuildWorkers.h"

#include <algorithm>

namespace engine {

NavBuildWorkers::NavBuildWorkers(unsigned count) {
    threads.reserve(count);
    for (unsigned i = 0; i < count; ++i) threads.emplace_back([this, lane = i + 1] { Loop(lane); });
}

NavBuildWorkers::~NavBuildWorkers() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    for (std::thread& thread : threads) thread.join();
}

void NavBuildWorkers::Drain(unsigned lane) {
    for (std::size_t job; (job = next.fetch_add(1)) < jobCount;) (*task)(lane, job);
}

void NavBuildWorkers::Loop(unsigned lane) {
    std::uint64_t seen = 0;
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [&] { return stopping || round != seen; });
        if (stopping) return;
        seen = round;
        const bool helps = lane < lanes;
        lock.unlock();
        if (helps) Drain(lane);
        lock.lock();
        if (--busy == 0) finished.notify_one();
    }
}

void NavBuildWorkers::Run(std::size_t jobs, unsigned helpers, const Work& work) {
    if (jobs == 0) return;
    helpers = std::min({helpers, Count(), static_cast<unsigned>(jobs - 1)});
    {
        std::lock_guard lock(mutex);
        task = &work;
        jobCount = jobs;
        lanes = helpers + 1;
        next = 0;
        // Threads beyond the helpers wake and check out too: 4 threads with 2 helpers start busy
        // at 4, so none is still reading this round when Run returns.
        busy = helpers > 0 ? Count() : 0;
        if (helpers > 0) ++round;
    }
    if (helpers > 0) wake.notify_all();
    Drain(0);
    std::unique_lock lock(mutex);
    finished.wait(lock, [&] { return busy == 0; });
    task = nullptr;
}

}  // namespace engine
