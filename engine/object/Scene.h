#pragma once
// A loaded scene: a name and its root objects. A scene is "live" once it has
// been activated; only objects of live scenes run their lifecycle steps.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class EngineContext;
class SceneObject;

class Scene {
public:
    Scene(EngineContext& engine, std::string name, bool kept = false);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name; }
    bool IsLive() const { return live; }
    // The scene that holds the objects kept across scene loads.
    bool IsKept() const { return kept; }
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots; }

    SceneObject& CreateObject(const std::string& objectName);
    void AddRoot(std::unique_ptr<SceneObject> object);
    // A root or descendant by slash-separated path from the root, or none.
    SceneObject* Find(const std::string& path) const;

    // The scene file's "settings" (gravity, ...), read by the services.
    nlohmann::json settings;

private:
    // The object model's own classes; scene loading, above it, goes through
    // SceneAccess (ObjectInternals.h).
    friend class EngineContext;
    friend class SceneObject;
    friend class ObjectBuilder;
    friend class SceneAccess;

    std::unique_ptr<SceneObject> DetachRoot(SceneObject& object);
    void SetLive(bool value);

    EngineContext* engine;
    std::string name;
    bool kept;
    bool live = false;
    std::vector<std::unique_ptr<SceneObject>> roots;
};

}  // namespace engine
