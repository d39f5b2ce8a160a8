#pragma once
// One candidate of an ObjectSpawner2D: a template and its relative weight.
#include "engine/content/ObjectTemplate.h"
#include "engine/reflect/TypeRegistry.h"

struct SpawnEntry {
    TQ_STRUCT(SpawnEntry)

    engine::TemplateRef spawnTemplate;
    // The chance of the entry is its weight over the sum of all weights.
    float probabilityWeight = 1;
};
