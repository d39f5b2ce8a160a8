/*
 * Keeps the occurred event IDs as a list without duplicates and replays it on the event objects
 * that are loaded. GameController restores the list from a save and asks for the replay when the
 * active scene changes. The replay uses what the list holds at that moment, so a restore has to
 * come before it.
 */
#include "game/EventsManager.h"

#include <algorithm>
#include <unordered_map>

#include "engine/object/EngineContext.h"
#include "engine/base/Log.h"
#include "game/EventObject.h"

void EventsManager::SetEventOccured(const std::string& eventID) {
    if (!CheckEventOccured(eventID)) occuredEvents.push_back(eventID);
}

bool EventsManager::CheckEventOccured(const std::string& eventID) const {
    return std::find(occuredEvents.begin(), occuredEvents.end(), eventID) != occuredEvents.end();
}

std::vector<std::string> EventsManager::GetSaveData() const { return occuredEvents; }

void EventsManager::LoadDataFromSave(const std::optional<std::vector<std::string>>& items) {
    occuredEvents = items.value_or(std::vector<std::string>{});
}

void EventsManager::InitializeEventsInScene(const std::string& /*sceneName*/) {
    if (!engine::EngineContext::HasCurrent()) return;
    std::unordered_map<std::string, engine::Ref<EventObject>> byID;
    for (EventObject* object : engine::EngineContext::Current().FindAllInScenes<EventObject>()) {
        const std::string id = object->EventID();
        // try_emplace leaves an existing entry alone, so the branch below overwrites it: when two
        // objects share an ID, the one found last is replayed and the other is not.
        auto [it, added] = byID.try_emplace(id, object->SelfRef<EventObject>());
        if (!added) {
            engine::Log::Warning("even ID: " + id + "already exist!");
            it->second = object->SelfRef<EventObject>();
        }
    }
    // A copy: a listener may mark further events while the replay runs.
    const std::vector<std::string> occurred = occuredEvents;
    for (const std::string& id : occurred) {
        auto it = byID.find(id);
        // A listener of an earlier event may have destroyed this object.
        if (it != byID.end())
            if (EventObject* object = it->second.Get()) object->LoadOccurred();
    }
}
