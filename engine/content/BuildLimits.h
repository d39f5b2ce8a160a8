#pragma once
// What one load may build, so that content can neither overflow the stack
// nor run memory out before it is refused by name:
//   - templates hold templates at most kMaxTemplateNesting deep (JSON
//     nesting bounds one file; only template references chain files);
//   - one scene or template load, with every template built inside it
//     (trial builds too), makes at most the project's maxObjectsPerLoad
//     objects.
// The state is that of the build running on this thread; a build nested in
// another (a template built while a scene loads) shares the outer count.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/Result.h"

namespace engine {

constexpr int kMaxTemplateNesting = 16;

class BuildLimits {
public:
    // Marks one scene or template build while it lives; the outermost one
    // starts the count with its budget.
    class Scope {
    public:
        explicit Scope(std::size_t maxObjects);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    // Marks the template `name` as being built while it lives; Entered()
    // says why it may not be: it is already being built (it would contain
    // itself) or the chain would be too deep.
    class TemplateLevel {
    public:
        explicit TemplateLevel(const std::string& name);
        ~TemplateLevel();
        TemplateLevel(const TemplateLevel&) = delete;
        TemplateLevel& operator=(const TemplateLevel&) = delete;
        const Result<void>& Entered() const { return entered; }

    private:
        Result<void> entered;
    };

    // Counts one object made; false once the budget is spent. Outside any
    // scope nothing is counted.
    static bool CountObject();
    static std::size_t MaxObjects();
};

}  // namespace engine
