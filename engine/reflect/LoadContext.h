#pragma once
// What reading a file's fields needs: where we are (for messages), how to
// resolve object paths, and fix-ups of references run once every object of
// the file exists.
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Result.h"

namespace engine {

class EngineContext;
class SceneObject;

class LoadContext {
public:
    LoadContext(EngineContext& engine, std::string file) : engine(engine), file(std::move(file)) {}

    EngineContext& GetEngine() const { return engine; }
    const std::string& File() const { return file; }

    // "file: object 'A/B', component 'C', field 'd'" for messages.
    std::string Where() const;
    std::string objectPath;
    std::string componentType;
    std::string fieldPath;

    // Objects of the file by path ("Root/Child"); references look here first,
    // then among the objects kept across scene loads.
    std::map<std::string, SceneObject*> objects;
    SceneObject* ResolveObject(const std::string& path) const;

    // Registers a reference fix-up; its error is prefixed with the place it
    // was registered at.
    void Defer(std::function<Result<void>()> fixup);
    Result<void> RunDeferred();

    // Templates being read, to refuse a template that contains itself.
    std::set<std::string>* templatesInProgress = nullptr;

private:
    EngineContext& engine;
    std::string file;
    struct Fixup {
        std::string where;
        std::function<Result<void>()> run;
    };
    std::vector<Fixup> fixups;
};

}  // namespace engine
