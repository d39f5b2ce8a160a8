/*
 * Registers the template and weight of a spawn candidate by name.
 */
#include "mechanisms/SpawnEntry.h"

TQ_REGISTER_STRUCT(SpawnEntry) {
    type.Field("spawnTemplate", &SpawnEntry::spawnTemplate);
    type.Field("probabilityWeight", &SpawnEntry::probabilityWeight);
}
