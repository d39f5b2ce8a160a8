#pragma once
// What --frame-stats prints after a run: how long frames took on the real
// clock. Only this report reads the clock; the log and the state dump of the
// run stay the same from run to run.
#include <string>
#include <vector>

namespace engine {

class FrameStats {
public:
    // `seconds` of wall-clock time for `frame`, after which `scene` was active.
    void Add(long long frame, double seconds, const std::string& scene);

    struct Summary {
        long long frames = 0;
        double median = 0;           // seconds
        double mean = 0;             // seconds; with the frame count, the whole work
        double percentile99 = 0;     // seconds; the nearest rank, so a frame that was measured
        double maximum = 0;          // seconds
        long long maximumFrame = 0;  // the first frame of the longest time
        std::string maximumScene;
    };
    Summary Summarize() const;

    // The report's lines, times in milliseconds.
    static std::string Format(const Summary& summary);

private:
    std::vector<double> times;
    long long maximumFrame = 0;
    double maximum = -1;
    std::string maximumScene;
};

}  // namespace engine
