#pragma once
// The story events that have occurred in this run: string IDs in the order
// they first occurred, each once. Owned by the game controller; saved and
// restored with the game, and replayed on the event objects of each scene
// entered.
#include <optional>
#include <string>
#include <vector>

class EventsManager {
public:
    // Appends the ID unless it is already there.
    void SetEventOccured(const std::string& eventID);
    bool CheckEventOccured(const std::string& eventID) const;
    // A copy of the IDs, in order of occurrence.
    std::vector<std::string> GetSaveData() const;
    // Replaces the IDs by a copy of `items`; none empties them. Replays nothing.
    void LoadDataFromSave(const std::optional<std::vector<std::string>>& items);
    // Calls LoadOccurred on the loaded scenes' active event objects whose
    // event occurred, in order of occurrence. The name is not used.
    void InitializeEventsInScene(const std::string& sceneName);

    const std::vector<std::string>& OccuredEvents() const { return occuredEvents; }

private:
    std::vector<std::string> occuredEvents;
};
