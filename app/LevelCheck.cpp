/*
 * Finds mistakes in levels by loading them without playing them. CheckLevels prepares one engine
 * for the project and templates, then a fresh one for each scene, and hands each loaded scene to a
 * SceneChecker, whose checks append to one shared list of findings. Warnings and errors that the
 * engine logs meanwhile are collected by a sink and moved into the same list under the file being
 * handled. Exits are only noted during the scene loop, since the start points they lead to are
 * known after it. RunCheck prints the list and takes the exit status from it.
 */
#include "app/LevelCheck.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <set>

#include "app/GameSession.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/core/Engine.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavSurface.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/LevelContainer.h"
#include "game/SceneLoadTrigger.h"
#include "interaction/InteractableWithRequiredPosition.h"
#include "player/NavigationInputDetector.h"
#include "player/PlayerCharacter.h"

using namespace engine;

namespace {

// An interactable without a required position is used where the player
// stands; it counts as reached when a walk can end this close to it.
constexpr float kArmsLength = 1.0f;
// Rounding of Detour's projections and of the walk's own arrival test.
constexpr float kReachSlack = 1e-3f;

std::string Quote(const std::string& text) { return "'" + text + "'"; }

// A throwaway persistent folder: checking never touches the player's saves
// or preferences, even when a component writes them while loading.
class ScratchFolder {
public:
    ScratchFolder() {
        // mkdtemp replaces the six X characters inside this buffer, so it has to be a writable
        // string, and path is set from it only once the folder exists.
        std::string pattern = (std::filesystem::temp_directory_path() / "tapquest-check-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~ScratchFolder() {
        std::error_code error;
        // The overload with error reports a failure instead of throwing, which a destructor must
        // not do.
        if (!path.empty()) std::filesystem::remove_all(path, error);
    }
    // A copy would remove the folder when it goes, while the other object still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::filesystem::path path;
};

// Roots are visited in the scene's order, so for the checks that use only front() that order
// decides which component counts. The pointers lead into the scene and are good only as long as it
// is loaded.
template <class T>
std::vector<T*> AllInScene(const Scene& scene) {
    std::vector<T*> found;
    for (const auto& root : scene.Roots()) {
        auto more = root->FindComponentsInDescendants<T>(true);
        found.insert(found.end(), more.begin(), more.end());
    }
    return found;
}

Vector2 WorldXY(const Transform& transform) { return transform.Position().XY(); }

// The axis-aligned bounds of a collider's world outline.
struct Bounds {
    Vector2 min;
    Vector2 max;
    bool empty = true;

    void Add(Vector2 point) {
        if (empty) {
            min = max = point;
            empty = false;
            return;
        }
        min = {std::min(min.x, point.x), std::min(min.y, point.y)};
        max = {std::max(max.x, point.x), std::max(max.y, point.y)};
    }
    bool Overlaps(const Bounds& other) const {
        // Boxes that only touch count as overlapping: x from 0 to 1 against x from 1 to 2 passes
        // both tests on x. An empty box overlaps nothing.
        return !empty && !other.empty && min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y &&
               other.min.y <= max.y;
    }
};

// A collider without polygons gives an empty box. Around a slanted outline the box is larger than
// the outline, so overlapping boxes do not prove that the outlines meet.
Bounds BoundsOf(const Collider2D& collider) {
    std::vector<std::vector<Vector2>> polygons;
    collider.WorldPolygons(polygons);
    Bounds bounds;
    for (const auto& polygon : polygons)
        for (Vector2 corner : polygon) bounds.Add(corner);
    return bounds;
}

// An exit's target start point, checked once every scene's start points are known.
struct ExitUse {
    std::string file;
    std::string object;
    std::string sceneName;
    int positionIndex;
};

class SceneChecker {
public:
    SceneChecker(Engine& engine, const std::string& sceneName, std::vector<CheckFinding>& findings,
                 std::vector<ExitUse>& exits)
        : engine(engine), file("scenes/" + sceneName + ".json"), findings(findings), exits(exits) {}

    // The order here is the order of the findings. CheckTapTargets resizes the screen and puts it
    // back, so the check after it sees the usual size.
    void Run(Scene& scene) {
        CheckSceneNames(scene);
        CheckStartPoints(scene);
        CheckReachability(scene);
        CheckTapTargets(scene);
        CheckGroundInFront(scene);
    }

private:
    void Report(FindingLevel level, const SceneObject* object, const std::string& field, const std::string& message) {
        findings.push_back({level, file, object ? object->Path() : std::string(), field, message});
    }

    // Every string field that names a scene (sceneName, firstLevelScene, ...)
    // must name one of the project's scenes, or the change is refused in play.
    void CheckSceneNames(Scene& scene) {
        // Driven by the field list of each type, so a new component with such a list is covered
        // without a change here. It also means that a string field with scene anywhere in its
        // name, in upper or lower case, is taken for a scene name: firstLevelScene becomes
        // firstlevelscene and matches.
        for (Component* component : AllInScene<Component>(scene)) {
            const TypeInfo* type = component->Type();
            if (!type) continue;
            for (const FieldInfo* field : type->AllFields()) {
                std::string lower = field->name;
                std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
                if (lower.find("scene") == std::string::npos) continue;
                const Json value = field->write(component);
                if (!value.is_string() || value.get<std::string>().empty()) continue;
                const std::string name = value.get<std::string>();
                if (!engine.GetProject().HasScene(name))
                    Report(FindingLevel::Error, &component->Object(), component->TypeName() + "." + field->name,
                           Quote(name) + " is not a scene of the project (project.json 'scenes')");
            }
        }
        // Kept as text and a number, because the components are gone by the time the exits are
        // checked.
        for (SceneLoadTrigger* exit : AllInScene<SceneLoadTrigger>(scene))
            exits.push_back({file, exit->Object().Path(), exit->sceneName, exit->positionIndex});
    }

    void CheckStartPoints(Scene& scene) {
        for (LevelContainer* level : AllInScene<LevelContainer>(scene)) {
            if (level->startPositoins.empty())
                Report(FindingLevel::Error, &level->Object(), "LevelContainer.startPositoins",
                       "the level has no start point");
            // Start points are counted from 0, the same count that an exit's positionIndex uses.
            for (std::size_t i = 0; i < level->startPositoins.size(); ++i)
                if (!level->startPositoins[i].position.Get())
                    Report(FindingLevel::Error, &level->Object(), "LevelContainer.startPositoins",
                           "start point " + std::to_string(i) + " has no position");
        }
    }

    // Looks through all loaded scenes, as the player need not be in the one being checked. The
    // first player with a NavAgent decides; without one the result is 0 and errorRadius alone
    // counts.
    float StoppingDistance() const {
        for (Scene* loaded : engine.LoadedScenes())
            for (PlayerCharacter* player : AllInScene<PlayerCharacter>(*loaded))
                if (NavAgent* agent = player->Object().FindComponent<NavAgent>()) return agent->stoppingDistance;
        return 0;
    }

    struct Place {
        const SceneObject* object;
        std::string field;
        Vector2 point;
        // How far from point a walk may end and still count as arriving.
        float reach;
    };

    std::vector<Place> PlacesToReach(Scene& scene) {
        std::vector<Place> places;
        std::set<const SceneObject*> seen;
        const float stop = StoppingDistance();
        for (InteractableWithRequiredPosition* target : AllInScene<InteractableWithRequiredPosition>(scene)) {
            const SceneObject& object = target->Object();
            // Only what the player can use from the start is demanded; reachedLater marks a target
            // whose way a puzzle opens.
            if (!object.ActiveInHierarchy() || !target->interactable || target->reachedLater) continue;
            // Keeps the second loop from listing the same object again, at arm's length, when it
            // also carries an exit.
            seen.insert(&object);
            // A walk may stop short by the agent's stopping distance, so the larger of the two
            // radii applies: with an errorRadius of 0.2 and a stopping distance of 0.5, reach is
            // 0.501.
            if (const Transform* position = target->requiredPosition.Get())
                places.push_back({&object, target->TypeName() + ".requiredPosition", WorldXY(*position),
                                  std::max(target->errorRadius, stop) + kReachSlack});
            else
                places.push_back({&object, {}, WorldXY(object.GetTransform()), kArmsLength});
        }
        for (SceneLoadTrigger* exit : AllInScene<SceneLoadTrigger>(scene)) {
            const SceneObject& object = exit->Object();
            if (exit->reachedLater || seen.count(&object)) continue;
            // An exit that only a designer event calls (the end of a cutscene)
            // has no place of its own to walk to.
            if (!object.FindComponent<Collider2D>()) continue;
            places.push_back({&object, "SceneLoadTrigger", WorldXY(object.GetTransform()), kArmsLength});
        }
        return places;
    }

    void CheckReachability(Scene& scene) {
        std::vector<LevelContainer*> levels = AllInScene<LevelContainer>(scene);
        if (levels.empty()) return;
        std::vector<NavSurface*> surfaces = AllInScene<NavSurface>(scene);
        if (surfaces.empty()) {
            Report(FindingLevel::Error, &levels.front()->Object(), {}, "the level has no navigation surface");
            return;
        }
        NavSurface& surface = *surfaces.front();
        // Built here because no frame runs before the checks. The paths below are searched on the
        // scene's first surface only.
        surface.BuildAll();
        const std::vector<Place> places = PlacesToReach(scene);
        const auto& starts = levels.front()->startPositoins;
        for (std::size_t i = 0; i < starts.size(); ++i) {
            const Transform* start = starts[i].position.Get();
            if (!start) continue;
            for (const Place& place : places) {
                std::vector<Vector2> path = surface.FindPath(WorldXY(*start), place.point);
                // A path may end short of the point, so its last corner is measured against it. A
                // walk that ends at (3.5, 0) for a place at (5, 0) has a gap of 1.5 and fails a
                // reach of about 1. An empty path counts as infinitely far and fails. A place is
                // reported once for each start point it fails from.
                const float gap = path.empty() ? std::numeric_limits<float>::infinity()
                                               : Vector2::Distance(path.back(), place.point);
                if (gap <= place.reach) continue;
                char distance[32];
                std::snprintf(distance, sizeof distance, "%.2f", gap);
                Report(FindingLevel::Error, place.object, place.field,
                       "cannot be reached from start point " + std::to_string(i) +
                           (path.empty() ? std::string(" (no path)")
                                         : " (the nearest walk ends " + std::string(distance) + " units away)") +
                           "; set 'reachedLater' if the puzzle opens the way");
            }
        }
    }

    // Pixels of the smaller side of `collider` on the reference phone.
    static float ColliderPixels(const Collider2D& collider, const Camera& camera) {
        std::vector<std::vector<Vector2>> polygons;
        collider.WorldPolygons(polygons);
        // The limits begin inside out, so the first corner sets all four. Corners on the screen
        // from x 100 to 220 and y 50 to 90 give sides of 120 and 40, and the result is 40.
        float minX = std::numeric_limits<float>::max(), minY = minX, maxX = -minX, maxY = -minX;
        for (const auto& polygon : polygons)
            for (Vector2 corner : polygon) {
                Vector3 screen = camera.WorldToScreen({corner.x, corner.y, 0});
                minX = std::min(minX, screen.x), maxX = std::max(maxX, screen.x);
                minY = std::min(minY, screen.y), maxY = std::max(maxY, screen.y);
            }
        // Without polygons the limits were never set, so the size is given as 0.
        return polygons.empty() ? 0 : std::min(maxX - minX, maxY - minY);
    }

    // The mean of all corners, not the centre of area, so extra corners on one side pull it that
    // way. CheckTapTargets uses it as its one probing point.
    static Vector2 Centre(const Collider2D& collider) {
        std::vector<std::vector<Vector2>> polygons;
        collider.WorldPolygons(polygons);
        Vector2 sum;
        int count = 0;
        for (const auto& polygon : polygons)
            for (Vector2 corner : polygon) sum = sum + corner, ++count;
        return count ? sum * (1.0f / static_cast<float>(count)) : sum;
    }

    static bool CoveredBy(const Collider2D& inner, const Collider2D& outer) {
        std::vector<std::vector<Vector2>> polygons;
        inner.WorldPolygons(polygons);
        // Without this the loops would find no corner outside and call a collider without an
        // outline covered.
        if (polygons.empty()) return false;
        for (const auto& polygon : polygons)
            for (Vector2 corner : polygon)
                if (!outer.OverlapPoint(corner)) return false;
        return true;
    }

    void CheckTapTargets(Scene& scene) {
        const Project& project = engine.GetProject();
        // Millimetres to inches to pixels: 7 mm on a 254 dpi phone is 7 / 25.4 * 254 = 70 px.
        const float minimumPixels = project.referencePhoneMinTargetMm / 25.4f * project.referencePhoneDpi;
        // The game is played with the phone on its side.
        const Vector2 phone{std::max(project.referencePhoneSize.x, project.referencePhoneSize.y),
                            std::min(project.referencePhoneSize.x, project.referencePhoneSize.y)};
        Renderer& renderer = engine.Service<Renderer>();
        const Vector2 previous = renderer.ScreenSize();
        // The sizes below depend on the screen. The layout has to be brought up to date after
        // this, or the button rectangles would still be those of the earlier size.
        renderer.SetScreenSize(phone);
        engine.Service<UiSystem>().UpdateLayout();

        char size[64];
        std::vector<Collider2D*> targets;
        for (InteractableWithRequiredPosition* interactable : AllInScene<InteractableWithRequiredPosition>(scene))
            if (interactable->Object().ActiveInHierarchy())
                for (Collider2D* collider : interactable->Object().FindComponents<Collider2D>()) targets.push_back(collider);
        // Without a view camera no collider can be put into pixels; buttons are measured all the
        // same.
        if (const Camera* camera = engine.Service<Screen>().ViewCamera()) {
            for (Collider2D* collider : targets) {
                const float pixels = ColliderPixels(*collider, *camera);
                if (pixels >= minimumPixels) continue;
                std::snprintf(size, sizeof size, "%.0f px (%.1f mm)", pixels, pixels / project.referencePhoneDpi * 25.4f);
                Report(FindingLevel::Warning, &collider->Object(), collider->TypeName(),
                       "tap target is " + std::string(size) + " across on the reference phone, under " +
                           std::to_string(static_cast<int>(std::lround(minimumPixels))) + " px");
            }
        }
        for (Button* button : AllInScene<Button>(scene)) {
            const UiRect* rect = button->Object().FindComponent<UiRect>();
            if (!rect) continue;
            const Rect screen = rect->ScreenRect();
            const float pixels = std::min(screen.width, screen.height);
            if (pixels >= minimumPixels) continue;
            std::snprintf(size, sizeof size, "%.0f px (%.1f mm)", pixels, pixels / project.referencePhoneDpi * 25.4f);
            Report(FindingLevel::Warning, &button->Object(), "Button",
                   "button is " + std::string(size) + " across on the reference phone, under " +
                       std::to_string(static_cast<int>(std::lround(minimumPixels))) + " px");
        }

        // A target whose whole outline lies inside another target that the
        // pointer tries first can never be tapped.
        Physics2D& physics = engine.Service<Physics2D>();
        for (Collider2D* inner : targets)
            for (Collider2D* outer : targets) {
                // Colliders of one object are not compared, since a tap on either reaches that
                // object. A pair matters only if each corner of inner lies within outer.
                if (inner == outer || &inner->Object() == &outer->Object() || !CoveredBy(*inner, *outer)) continue;
                std::vector<Collider2D*> order = physics.OverlapPointAll(Centre(*inner));
                auto innerAt = std::find(order.begin(), order.end(), inner);
                auto outerAt = std::find(order.begin(), order.end(), outer);
                // order lists the colliders at that point, the one tried first in front: {outer,
                // inner} is reported, {inner, outer} is not, and neither is a list without outer.
                // If inner is missing while outer is there, the warning is given as well.
                if (outerAt == order.end() || (innerAt != order.end() && innerAt < outerAt)) continue;
                Report(FindingLevel::Warning, &inner->Object(), inner->TypeName(),
                       "can never be tapped: it lies wholly under " + Quote(outer->Object().Path()) +
                           ", which takes the tap first");
            }
        // Puts screen and layout back for what follows; a return added above would skip this.
        renderer.SetScreenSize(previous);
        engine.Service<UiSystem>().UpdateLayout();
    }

    // The pointer tries colliders front-most first (the smaller world z), so
    // walkable ground in front of an interactive object it overlaps takes
    // that object's taps: once per ground and interactive object.
    void CheckGroundInFront(Scene& scene) {
        const std::vector<InteractableWithRequiredPosition*> interactables =
            AllInScene<InteractableWithRequiredPosition>(scene);
        for (NavigationInputDetector* detector : AllInScene<NavigationInputDetector>(scene)) {
            const SceneObject& groundObject = detector->Object();
            std::vector<Bounds> ground;
            for (const Collider2D* collider : groundObject.FindComponents<Collider2D>())
                if (collider->IsRunning()) ground.push_back(BoundsOf(*collider));
            if (ground.empty()) continue;
            const float groundZ = groundObject.GetTransform().Position().z;
            // Belongs to one detector: an object with two interactables is named once for this
            // ground, and again for another ground in front of it.
            std::vector<const SceneObject*> reported;
            for (const InteractableWithRequiredPosition* interactable : interactables) {
                const SceneObject& target = interactable->Object();
                if (&target == &groundObject || std::find(reported.begin(), reported.end(), &target) != reported.end())
                    continue;
                const std::vector<Collider2D*> colliders = target.FindComponents<Collider2D>();
                const bool hidden = std::any_of(colliders.begin(), colliders.end(), [&](const Collider2D* collider) {
                    // Strictly smaller: ground at z -1 is in front of a collider at z 0, while
                    // equal depths are not reported.
                    if (!collider->IsRunning() || !(groundZ < collider->GetTransform().Position().z)) return false;
                    const Bounds bounds = BoundsOf(*collider);
                    return std::any_of(ground.begin(), ground.end(), [&](const Bounds& g) { return g.Overlaps(bounds); });
                });
                if (!hidden) continue;
                reported.push_back(&target);
                Report(FindingLevel::Warning, &groundObject, "NavigationInputDetector",
                       "walkable ground lies in front of the interactive " + Quote(target.Path()) +
                           " it overlaps; taps there walk instead of interacting");
            }
        }
    }

    Engine& engine;
    std::string file;
    std::vector<CheckFinding>& findings;
    std::vector<ExitUse>& exits;
};

// The sink in CheckLevels drops Info lines, so what is not Error here is reported as a warning.
FindingLevel LevelOf(LogLevel level) { return level == LogLevel::Error ? FindingLevel::Error : FindingLevel::Warning; }

}  // namespace

std::string CheckFinding::Line() const {
    std::string line = file;
    if (!object.empty()) line += ": object '" + object + "'";
    if (!field.empty()) line += ", field '" + field + "'";
    line += level == FindingLevel::Error ? ": error: " : ": warning: ";
    return line + message;
}

std::vector<CheckFinding> CheckLevels(const CheckOptions& options, const std::filesystem::path& executable) {
    std::vector<CheckFinding> findings;
    // Declared before the engines, so it is destroyed after them and the folder stays while they
    // shut down.
    ScratchFolder scratch;
    PlayOptions play;
    play.headless = true;
    play.dataFolder = options.dataFolder;
    play.saveFolder = scratch.path.string();

    // Lines the engine logs while a scene loads (unknown items, missing
    // optional references) are findings of that scene.
    std::vector<LogLine> logged;
    // Fills logged until takeLogged moves the lines into findings. That has to happen before the
    // next file is begun, or the lines land under the wrong name.
    int sink = Log::AddSink([&logged](LogLevel level, const std::string& text) {
        if (level != LogLevel::Info) logged.push_back({level, text});
    });
    struct SinkGuard {
        int id;
        ~SinkGuard() { Log::RemoveSink(id); }
    } guard{sink};
    auto takeLogged = [&](const std::string& file) {
        for (const LogLine& line : logged) findings.push_back({LevelOf(line.level), file, {}, {}, line.text});
        logged.clear();
    };

    auto prepared = PrepareGame(play, executable);
    if (!prepared) {
        findings.push_back({FindingLevel::Error, "project.json", {}, {}, prepared.Message()});
        return findings;
    }
    // Copies, since this engine is destroyed before the scene loop uses them.
    std::vector<std::string> scenes = options.scenes.empty() ? (*prepared)->GetProject().scenes : options.scenes;
    const std::filesystem::path dataFolder = (*prepared)->Config().dataFolder;
    takeLogged("project.json");

    // Templates on their own: a template that does not build fails only
    // when something makes it, which may be late in a level.
    std::error_code error;
    std::vector<std::string> templates;
    // With the error argument, a missing templates folder gives no entries instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder / "templates", error))
        if (entry.path().extension() == ".json") templates.push_back(entry.path().stem().string());
    // Directory order is unspecified; sorting makes the report come out in the same order each
    // time.
    std::sort(templates.begin(), templates.end());
    for (const std::string& name : templates) {
        auto loaded = (*prepared)->Service<TemplateLibrary>().Load(name);
        if (!loaded) findings.push_back({FindingLevel::Error, "templates/" + name + ".json", {}, {}, loaded.Message()});
        takeLogged("templates/" + name + ".json");
    }
    // Ends this engine before the loop makes its own, each of which ends with its pass.
    prepared->reset();

    // One engine per scene, as a level starts: kept templates first, then
    // the scene, no frame run, so no story event or cutscene starts.
    std::map<std::string, int> startPointCounts;
    std::vector<ExitUse> exits;
    for (const std::string& name : scenes) {
        const std::string file = "scenes/" + name + ".json";
        auto engine = PrepareGame(play, executable);
        if (!engine) {
            findings.push_back({FindingLevel::Error, "project.json", {}, {}, engine.Message()});
            return findings;
        }
        if (!(*engine)->GetProject().HasScene(name)) {
            findings.push_back({FindingLevel::Error, file, {}, {}, Quote(name) + " is not a scene of the project"});
            // Drops what was logged while this engine was prepared; otherwise those lines would be
            // reported under the next scene's file.
            logged.clear();
            continue;
        }
        auto result = (*engine)->LoadScene(name);
        if (!result) {
            // The engine logs the refusal too: one line for it.
            std::erase_if(logged, [&](const LogLine& line) { return line.text == result.Message(); });
            findings.push_back({FindingLevel::Error, file, {}, {}, result.Message()});
            takeLogged(file);
            continue;
        }
        std::vector<LevelContainer*> levels = AllInScene<LevelContainer>((*engine)->ActiveScene());
        // A scene without a LevelContainer gets no entry, and the exit check passes over exits
        // that lead to it.
        if (!levels.empty()) startPointCounts[name] = static_cast<int>(levels.front()->startPositoins.size());
        takeLogged(file);
        // Lines logged while loading are taken before the checks and those logged by the checks
        // after them, so each group stays in its place in the report.
        SceneChecker(**engine, name, findings, exits).Run((*engine)->ActiveScene());
        takeLogged(file);
    }
    for (const ExitUse& exit : exits) {
        auto count = startPointCounts.find(exit.sceneName);
        // No entry can also mean a scene that was not asked for, did not load or does not exist,
        // so there is no count to test against.
        if (count == startPointCounts.end()) continue;
        // With 2 start points, 0 and 1 pass, while 2 and -1 are reported.
        if (exit.positionIndex >= 0 && exit.positionIndex < count->second) continue;
        findings.push_back({FindingLevel::Error, exit.file, exit.object, "SceneLoadTrigger.positionIndex",
                            "start point " + std::to_string(exit.positionIndex) + " of " + Quote(exit.sceneName) +
                                " does not exist (it has " + std::to_string(count->second) + ")"});
    }
    return findings;
}

int RunCheck(const CheckOptions& options, const std::filesystem::path& executable) {
    std::vector<CheckFinding> findings = CheckLevels(options, executable);
    int errors = 0, warnings = 0;
    for (const CheckFinding& finding : findings) {
        std::printf("%s\n", finding.Line().c_str());
        (finding.level == FindingLevel::Error ? errors : warnings)++;
    }
    std::printf("%d error%s, %d warning%s\n", errors, errors == 1 ? "" : "s", warnings, warnings == 1 ? "" : "s");
    // Warnings do not fail the check: 3 warnings and no error give status 0.
    return errors > 0 ? 1 : 0;
}
