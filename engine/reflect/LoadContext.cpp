/*
 * Builds the place prefix for load errors and queues reference fix-ups, which run in the order
 * they were registered and stop at the first error.
 */
#include "engine/reflect/LoadContext.h"

#include "engine/base/Quote.h"

namespace engine {

std::string LoadContext::Where() const {
    std::string where = file;
    if (!objectPath.empty()) where += ": object " + Quote(objectPath);
    if (!componentType.empty()) where += ", component " + Quote(componentType);
    if (!fieldPath.empty()) where += ", field " + Quote(fieldPath);
    return where;
}

// Where() is stored now because the path fields will have moved on when the fix-up runs.
void LoadContext::Defer(std::function<Result<void>()> fixup) { fixups.push_back({Where(), std::move(fixup)}); }

Result<void> LoadContext::RunDeferred() {
    for (std::size_t i = 0; i < fixups.size(); ++i) {
        auto result = fixups[i].run();
        if (!result) return MakeError(fixups[i].where + ": " + result.Message());
    }
    fixups.clear();
    return {};
}

}  // namespace engine
