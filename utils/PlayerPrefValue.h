#pragma once
// A typed value bound to one key of the engine's stored preferences. Nothing
// is cached: every read asks the store and every write goes straight into it,
// so two values with the same key always agree. The store is the current
// engine's Preferences service.
#include <string>
#include <utility>

namespace engine {
class Preferences;
}

namespace VeskUtils {

template <class T>
class PlayerPrefValue {
public:
    virtual ~PlayerPrefValue() = default;

    const std::string& Key() const { return key; }
    const T& DefaultValue() const { return defaultValue; }

    // The stored value, or DefaultValue() when the key is not stored.
    T Value() const { return GetFromPlayerPreferece(); }
    void SetValue(T value) { SetToPlayerPreferece(std::move(value)); }

protected:
    // Touches nothing in the store.
    PlayerPrefValue(std::string key, T defaultValue) : key(std::move(key)), defaultValue(std::move(defaultValue)) {}

    virtual T GetFromPlayerPreferece() const = 0;
    virtual void SetToPlayerPreferece(T value) = 0;

    // The current engine's store.
    static engine::Preferences& Store();

private:
    std::string key;
    T defaultValue;
};

class PlayerPrefInt : public PlayerPrefValue<int> {
public:
    PlayerPrefInt(std::string key, int defaultValue) : PlayerPrefValue(std::move(key), defaultValue) {}

protected:
    int GetFromPlayerPreferece() const override;
    void SetToPlayerPreferece(int value) override;
};

class PlayerPrefFloat : public PlayerPrefValue<float> {
public:
    PlayerPrefFloat(std::string key, float defaultValue) : PlayerPrefValue(std::move(key), defaultValue) {}

protected:
    float GetFromPlayerPreferece() const override;
    void SetToPlayerPreferece(float value) override;
};

// Kept as the integer 1 or 0; any stored integer above 0 reads as true.
class PlayerPrefBool : public PlayerPrefValue<bool> {
public:
    PlayerPrefBool(std::string key, bool defaultValue) : PlayerPrefValue(std::move(key), defaultValue) {}

protected:
    bool GetFromPlayerPreferece() const override;
    void SetToPlayerPreferece(bool value) override;
};

class PlayerPrefString : public PlayerPrefValue<std::string> {
public:
    PlayerPrefString(std::string key, std::string defaultValue)
        : PlayerPrefValue(std::move(key), std::move(defaultValue)) {}

protected:
    std::string GetFromPlayerPreferece() const override;
    void SetToPlayerPreferece(std::string value) override;
};

}  // namespace VeskUtils
