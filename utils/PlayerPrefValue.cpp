/*
 * Passes typed reads and writes straight to the engine's preference store, handing over the
 * default on reads for a key that is not stored.
 */
#include "utils/PlayerPrefValue.h"

#include "engine/object/EngineContext.h"
#include "engine/content/Preferences.h"

namespace VeskUtils {

template <class T>
engine::Preferences& PlayerPrefValue<T>::Store() {
    return engine::EngineContext::Current().Service<engine::Preferences>();
}

// Store() is defined in this source file, so other sources link against these four instantiations;
// a further T needs its own line here.
template class PlayerPrefValue<int>;
template class PlayerPrefValue<float>;
template class PlayerPrefValue<bool>;
template class PlayerPrefValue<std::string>;

int PlayerPrefInt::GetFromPlayerPreferece() const { return Store().GetInt(Key(), DefaultValue()); }

void PlayerPrefInt::SetToPlayerPreferece(int value) { Store().SetInt(Key(), value); }

float PlayerPrefFloat::GetFromPlayerPreferece() const { return Store().GetFloat(Key(), DefaultValue()); }

void PlayerPrefFloat::SetToPlayerPreferece(float value) { Store().SetFloat(Key(), value); }

// A missing key with default true yields 1, so true; a stored -1 yields false.
bool PlayerPrefBool::GetFromPlayerPreferece() const { return Store().GetInt(Key(), DefaultValue() ? 1 : 0) > 0; }

void PlayerPrefBool::SetToPlayerPreferece(bool value) { Store().SetInt(Key(), value ? 1 : 0); }

std::string PlayerPrefString::GetFromPlayerPreferece() const { return Store().GetString(Key(), DefaultValue()); }

void PlayerPrefString::SetToPlayerPreferece(std::string value) { Store().SetString(Key(), value); }

}  // namespace VeskUtils
