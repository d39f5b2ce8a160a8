#pragma once
// Runs the built tapquest executable and collects its output and status.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

namespace apptest {

struct RunResult {
    int status = -1;
    std::string output;  // standard output and standard error
};

// `environment`: assignments put before the command, e.g. "SDL_VIDEODRIVER=dummy".
inline RunResult RunApp(const std::string& arguments, const std::string& standardInput = {},
                        const std::string& environment = {}) {
    std::string command = environment + (environment.empty() ? "" : " ") + "'" + TAPQUEST_APP_PATH + "' " + arguments + " 2>&1";
    if (!standardInput.empty()) command = "printf '%s' '" + standardInput + "' | " + command;
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) result.output.append(buffer.data(), n);
    int raw = pclose(pipe);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

// The object of a state dump (--dump-state) with this path, in any scene; null when none.
inline nlohmann::json ObjectAt(const nlohmann::json& dump, const std::string& path) {
    for (const auto& scene : dump["scenes"])
        for (const auto& object : scene["objects"])
            if (object["path"] == path) return object;
    return {};
}

}  // namespace apptest
