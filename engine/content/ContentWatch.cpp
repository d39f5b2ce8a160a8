/*
 * Finds changed content files by comparing two snapshots that map a relative path to a size and
 * time. The constructor takes the first as a baseline, so files already there are not reported.
 * Each Changes call takes a new one, compares it with the last and then keeps it for the next
 * call.
 */
#include "engine/content/ContentWatch.h"

#include <algorithm>

namespace engine {

ContentWatch::ContentWatch(std::filesystem::path dataFolder, std::vector<std::string> folders,
                           std::vector<std::string> extensions)
    : dataFolder(std::move(dataFolder)), folders(std::move(folders)), extensions(std::move(extensions)) {
    seen = Look();
}

std::map<std::string, ContentWatch::Seen> ContentWatch::Look() const {
    namespace fs = std::filesystem;
    std::map<std::string, Seen> found;
    for (const std::string& folder : folders) {
        // A file saved or removed while the folder is listed is an error to
        // skip, not a reason to stop: the next look sees how it ended.
        std::error_code error;
        fs::recursive_directory_iterator it(dataFolder / folder, error), end;
        for (; !error && it != end; it.increment(error)) {
            std::error_code fileError;
            if (!it->is_regular_file(fileError)) continue;
            // The extension includes its dot and is compared whole, so "a.json~" gives ".json~"
            // and does not match ".json".
            const std::string extension = it->path().extension().string();
            if (std::find(extensions.begin(), extensions.end(), extension) == extensions.end()) continue;
            Seen entry;
            entry.size = it->file_size(fileError);
            // A file whose size or time cannot be read counts as absent in this look.
            if (fileError) continue;
            entry.time = it->last_write_time(fileError);
            if (fileError) continue;
            found[it->path().lexically_relative(dataFolder).generic_string()] = entry;
        }
    }
    return found;
}

std::vector<std::string> ContentWatch::Changes() {
    std::map<std::string, Seen> now = Look();
    std::vector<std::string> changed;
    // Both maps are sorted: one pass over them in step.
    auto before = seen.begin();
    auto after = now.begin();
    while (before != seen.end() || after != now.end()) {
        // The smaller path exists on one side only. With {a, c} before and {b, c} now, a is
        // reported as removed, b as added, and c only if its entry differs.
        if (after == now.end() || (before != seen.end() && before->first < after->first)) {
            changed.push_back((before++)->first);
        } else if (before == seen.end() || after->first < before->first) {
            changed.push_back((after++)->first);
        } else {
            if (!(before->second == after->second)) changed.push_back(after->first);
            ++before;
            ++after;
        }
    }
    seen = std::move(now);
    return changed;
}

}  // namespace engine
