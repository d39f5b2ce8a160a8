/*
 * Keeps the running build's open scopes, object count and chain of template names in one
 * thread-local record. The RAII guards change it on construction and undo it on destruction, so an
 * early return or an exception leaves it balanced. CountObject reads the count that the outermost
 * Scope started.
 */
#include "engine/content/BuildLimits.h"

#include <algorithm>

#include "engine/base/Quote.h"

namespace engine {

namespace {
struct BuildState {
    int scopes = 0;
    std::size_t objects = 0;
    std::size_t maxObjects = 0;
    std::vector<std::string> templates;  // outermost first
};

BuildState& State() {
    thread_local BuildState state;
    return state;
}

std::string Chain(const std::vector<std::string>& names, const std::string& last) {
    std::string chain;
    for (const std::string& name : names) chain += Quote(name) + " > ";
    return chain + Quote(last);
}
}  // namespace

BuildLimits::Scope::Scope(std::size_t maxObjects) {
    BuildState& state = State();
    // An inner scope's maxObjects is ignored: the outermost budget holds until that scope ends.
    if (state.scopes++ == 0) {
        state.objects = 0;
        state.maxObjects = maxObjects;
    }
}

BuildLimits::Scope::~Scope() { --State().scopes; }

BuildLimits::TemplateLevel::TemplateLevel(const std::string& name) {
    BuildState& state = State();
    if (std::find(state.templates.begin(), state.templates.end(), name) != state.templates.end())
        entered = MakeError("templates/" + name + ".json: the template contains itself");
    else if (state.templates.size() >= static_cast<std::size_t>(kMaxTemplateNesting))
        entered = MakeError("templates/" + name + ".json: templates nested more than " +
                            std::to_string(kMaxTemplateNesting) + " deep: " + Chain(state.templates, name));
    // Pushed even when refused, because the destructor pops unconditionally.
    state.templates.push_back(name);
}

BuildLimits::TemplateLevel::~TemplateLevel() { State().templates.pop_back(); }

bool BuildLimits::CountObject() {
    BuildState& state = State();
    // With a budget of 3, the third call returns true and the fourth false.
    return state.scopes == 0 || ++state.objects <= state.maxObjects;
}

std::size_t BuildLimits::MaxObjects() { return State().maxObjects; }

}  // namespace engine
