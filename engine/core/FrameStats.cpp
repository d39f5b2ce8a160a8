/*
 * Collects the wall-clock time of each frame and condenses the times into a short text report.
 * Adding a frame stores its time and updates the running maximum, so the summary has to sort and
 * add up only for the median, the 99th percentile and the mean. Times stay in seconds until the
 * report is formatted, which turns them into milliseconds.
 */
#include "engine/core/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/Quote.h"

namespace engine {

void FrameStats::Add(long long frame, double seconds, const std::string& scene) {
    times.push_back(seconds);
    // Strictly greater, so a tie keeps the earlier frame. The maximum starts at -1, so even a
    // first frame of 0 seconds is recorded.
    if (seconds > maximum) {
        maximum = seconds;
        maximumFrame = frame;
        maximumScene = scene;
    }
}

FrameStats::Summary FrameStats::Summarize() const {
    Summary summary;
    summary.frames = static_cast<long long>(times.size());
    if (times.empty()) return summary;
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    summary.median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    double total = 0;
    for (double time : times) total += time;
    summary.mean = total / static_cast<double>(n);
    // Nearest rank: the smallest time that at least 99 % of the frames do not exceed.
    const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(n)));
    // With 150 frames, 148.5 rounds up to rank 149, which is index 148.
    summary.percentile99 = sorted[std::max<std::size_t>(rank, 1) - 1];
    summary.maximum = maximum;
    summary.maximumFrame = maximumFrame;
    summary.maximumScene = maximumScene;
    return summary;
}

std::string FrameStats::Format(const Summary& summary) {
    if (summary.frames == 0) return "frame stats: no frame ran\n";
    char text[256];
    std::snprintf(text, sizeof text,
                  "frame stats: %lld frames, median %.3f ms, mean %.3f ms, 99th percentile %.3f ms, maximum %.3f ms "
                  "(frame %lld, scene ",
                  summary.frames, summary.median * 1e3, summary.mean * 1e3, summary.percentile99 * 1e3,
                  summary.maximum * 1e3, summary.maximumFrame);
    return text + Quote(summary.maximumScene) + ")\n";
}

}  // namespace engine
