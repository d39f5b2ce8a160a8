#pragma once
// Worker threads that build navigation tiles side by side. Made once and
// kept, because starting threads for every build would cost more than a
// small build. Run() is synchronous: it returns when every job is done,
// so nothing else ever sees a worker at work.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class NavBuildWorkers {
public:
    // `count` threads besides the calling one.
    explicit NavBuildWorkers(unsigned count);
    ~NavBuildWorkers();
    NavBuildWorkers(const NavBuildWorkers&) = delete;
    NavBuildWorkers& operator=(const NavBuildWorkers&) = delete;

    unsigned Count() const { return static_cast<unsigned>(threads.size()); }

    // Calls work(lane, job) once for every job in [0, jobs), on the calling
    // thread (lane 0) and on up to `helpers` workers (lanes 1..helpers).
    // Each lane runs one job at a time, so per-lane scratch needs no lock.
    using Work = std::function<void(unsigned lane, std::size_t job)>;
    void Run(std::size_t jobs, unsigned helpers, const Work& work);

private:
    void Loop(unsigned lane);
    void Drain(unsigned lane);

    std::vector<std::thread> threads;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable finished;
    const Work* task = nullptr;
    std::size_t jobCount = 0;
    unsigned lanes = 0;
    std::atomic<std::size_t> next{0};
    unsigned busy = 0;
    std::uint64_t round = 0;
    bool stopping = false;
};

}  // namespace engine
