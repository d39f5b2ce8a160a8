#pragma once
// An operation argument that names content loaded when the call is made (an
// object template, an audio clip): the name, what it gave, and why it gave
// nothing. Unlike a plain template or asset argument it logs nothing, so the
// operation reports a failure once, in its own words, naming what is missing.
#include <string>

namespace engine {

template <class T>
struct LoadedByName {
    std::string name;     // empty: the call named nothing
    T value{};            // none when the name is empty or did not load
    std::string problem;  // why a name did not load (names the file)

    explicit operator bool() const { return static_cast<bool>(value); }
    // "no <what>" or "no <what> 'name' (<problem>)", for the operation's error line.
    std::string Missing(const std::string& what) const {
        if (name.empty()) return "no " + what;
        return "no " + what + " '" + name + "'" + (problem.empty() ? std::string() : " (" + problem + ")");
    }
};

}  // namespace engine
