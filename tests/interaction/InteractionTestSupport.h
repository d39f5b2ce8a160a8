#pragma once
// The world the interaction tests share: the walk scene of the player tests
// (a 20 x 10 floor, the player at (-4, 0) walking at 2 units per second),
// item definitions written to the test's data folder, and one log of what
// the player and the interactables did, in order.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/core/Engine.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/ItemData.h"
#include "game/Messenger.h"
#include "interaction/InteractableWithRequiredPosition.h"
#include "player/PlayerCharacter.h"
#include "tests/player/PlayerTestSupport.h"

namespace interactiontest {

using playertest::kFrame;

// An interactable whose decision the test sets; it records every offer as
// "<item>@<object>", "-" standing for none.
class ScriptedInteractable : public InteractableWithRequiredPosition {
public:
    bool Interact(std::shared_ptr<ItemData> item, engine::Ref<engine::SceneObject> go) override {
        offers.push_back((item ? item->name : "-") + "@" + (go ? go->Name() : "-"));
        if (duringInteract) duringInteract();
        return answer;
    }
    bool answer = true;
    std::vector<std::string> offers;
    std::function<void()> duringInteract;
};

class InteractionTest : public playertest::PlayerTest {
protected:
    // Starts the level and records the player's events from then on.
    void Start(const std::string& moreObjects = "") {
        StartLevel(moreObjects);
        player->onInteract.Add([this](bool up) { events.push_back(up ? "player:reach" : "player:interact"); });
        player->onRefuse.Add([this] { events.push_back("player:refuse"); });
        player->onPut.Add([this] { events.push_back("player:put"); });
        player->onDestroy.Add([this] { events.push_back("player:destroy"); });
        player->onHandHoldChanged.Add([this](bool holding) { events.push_back(holding ? "player:hold" : "player:empty"); });
    }

    // An object at `at` with a 1 x 1 box collider and, at `spot` (world),
    // its required position. Its success and refusal are recorded as
    // "<name>:success" and "<name>:refused". Built inactive, so that
    // `configure` runs before its creation step.
    template <class T>
    T& Make(const std::string& name, engine::Vector2 at, engine::Vector2 spot,
            const std::function<void(T&)>& configure = {}) {
        engine::SceneObject& object = engine.CreateObject(name);
        object.SetActive(false);
        object.GetTransform().SetPosition({at.x, at.y, 0});
        object.AddComponent<engine::BoxCollider2D>();
        engine::SceneObject& marker = engine.CreateObject(name + "Spot", &object);
        marker.GetTransform().SetPosition({spot.x, spot.y, 0});
        T& interactable = object.template AddComponent<T>();
        interactable.requiredPosition = marker.TransformRef();
        interactable.onInteractedSuccess.AddListener([this, name] { events.push_back(name + ":success"); });
        interactable.onInteractReturnFalse.AddListener([this, name] { events.push_back(name + ":refused"); });
        if (configure) configure(interactable);
        object.SetActive(true);
        return interactable;
    }

    // An item definition of the test's data folder, by name.
    std::shared_ptr<ItemData> Item(const std::string& name, const std::string& json = "{}") {
        folder.Write("items/" + name + ".json", json);
        auto loaded = engine.Service<engine::AssetLibrary>().Load<ItemData>(name);
        EXPECT_TRUE(loaded) << loaded.Message();
        return loaded ? *loaded : nullptr;
    }

    // A short silent sound of that name (a mono 8-bit WAV of 0.1 s).
    std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
        std::vector<std::uint8_t> wav = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                         16, 0, 0, 0, 1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x40, 0x1F, 0, 0, 1, 0, 8, 0,
                                         'd', 'a', 't', 'a', 0x20, 0x03, 0, 0};
        wav.resize(wav.size() + 800, 128);
        auto clip = engine::AudioClip::FromBytes(std::move(wav), engine::AudioClip::Format::Wav, name);
        EXPECT_TRUE(clip) << clip.Message();
        engine.Service<engine::AssetLibrary>().Add(name, *clip);
        return *clip;
    }
    // The sounds started so far, as "<clip>@<x>,<y>".
    std::vector<std::string> SoundsPlayed() {
        std::vector<std::string> played;
        for (const engine::AudioEvent& sound : engine.Service<engine::Audio>().Headless()->Plays())
            played.push_back(sound.clip + "@" + Round(sound.point.x) + "," + Round(sound.point.y));
        return played;
    }
    static std::string Round(float value) {
        std::string text = std::to_string(std::lround(value * 100) / 100.0);
        return text.substr(0, text.find('.') + 3);
    }

    // An item whose object is made from templates/<templateName>.json. The
    // item is registered before its template is read, so that the template's
    // pickable may name the item itself.
    std::shared_ptr<ItemData> ItemWithObject(const std::string& name, const std::string& templateName,
                                             const std::string& templateJson) {
        auto item = std::make_shared<ItemData>();
        engine.Service<engine::AssetLibrary>().Add(name, item);
        folder.Write("templates/" + templateName + ".json", templateJson);
        auto made = engine.Service<engine::TemplateLibrary>().Load(templateName);
        EXPECT_TRUE(made) << made.Message();
        if (made) item->itemObjectTemplate = *made;
        return item;
    }

    // Puts the player (and its agent) at a point of the floor.
    void PlacePlayer(engine::Vector2 at) {
        player->SetPositionXY({at.x, at.y, 0});
        Agent().Warp(at);
    }

    // Records the messenger's item streams as "picked:<item>@<object>",
    // "added:..." and "removed:<item>".
    void RecordItemStreams() {
        engine::Ref<engine::SceneObject> tie = engine.CreateObject("StreamListener").SelfRef();
        auto describe = [](const Messenger::ItemInfo& info) {
            return (info.first ? info.first->name : "-") + "@" + (info.second ? info.second->Name() : "-");
        };
        Messenger::ItemPicked.Subscribe([this, describe](const Messenger::ItemInfo& info) {
            events.push_back("picked:" + describe(info));
        }, tie);
        Messenger::InventoryAdded.Subscribe([this, describe](const Messenger::ItemInfo& info) {
            events.push_back("added:" + describe(info));
        }, tie);
        Messenger::InventoryRemoved.Subscribe([this](const std::shared_ptr<ItemData>& item) {
            events.push_back("removed:" + item->name);
        }, tie);
    }

    std::vector<std::string> events;
};

}  // namespace interactiontest
