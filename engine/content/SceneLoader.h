#pragma once
// Builds scenes and object trees from their JSON files (docs/scene-format.md).
// Nothing runs while building: objects are unplaced and inactive, so a broken
// file is dropped whole and the loaded scenes stay as they were.
#include <memory>
#include <string>

#include "engine/reflect/LoadContext.h"
#include "engine/base/Result.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

class EngineContext;
class Scene;
class SceneObject;

class SceneLoader {
public:
    explicit SceneLoader(EngineContext& engine) : engine(engine) {}

    // scenes/<name>.json; the name must be one of the project's scenes.
    Result<std::unique_ptr<Scene>> BuildScene(const std::string& name);
    // Builds one object tree and registers its objects' paths in `context`.
    Result<std::unique_ptr<SceneObject>> BuildObject(const Json& description, LoadContext& context,
                                                     const std::string& parentPath);

    // Once a tree is built and placed: the paths that tell siblings of one
    // name apart ("Shelf/Apple[1]"), under `path`, the object's own.
    static void RegisterIndexedPaths(const SceneObject& object, const std::string& path, LoadContext& context);

private:
    Result<std::unique_ptr<Scene>> BuildScene(const std::string& name, const Json& file, LoadContext& context);
    Result<void> ApplyTransform(SceneObject& object, const Json& description, LoadContext& context);
    Result<void> AddComponents(SceneObject& object, const Json& components, LoadContext& context);
    Result<void> ApplyOverrides(SceneObject& object, const Json& overrides, LoadContext& context);
    Result<void> ReadFields(Component& component, const TypeInfo& type, const Json& description, LoadContext& context);
    void RegisterPaths(SceneObject& object, const std::string& path, LoadContext& context);

    EngineContext& engine;
};

}  // namespace engine
