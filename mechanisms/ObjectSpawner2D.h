#pragma once
// Makes objects from a weighted list of templates at random points of a
// rectangle centred on the spawner. The draws come from the spawner's own
// generator, started from randomSeed when the component is created, so a
// headless run repeats exactly; give spawners distinct seeds to make them
// differ. Each object takes three draws, in this order: the weight, then x,
// then y.
#include <cstdint>
#include <random>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/object/Component.h"
#include "engine/object/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "mechanisms/SpawnEntry.h"

class ObjectSpawner2D : public engine::Component {
    TQ_REFLECT(ObjectSpawner2D)
public:
    // Makes `number` objects (none for 0 or less) and returns them; a pick
    // that finds no template makes nothing for that turn.
    std::vector<engine::Ref<engine::SceneObject>> Spawn(int number);
    // A template chosen in proportion to the weights: the first entry whose
    // running sum reaches a draw in [0, total]. None for an empty list.
    engine::TemplateRef PickTemplateRandom();
    // The spawner's position plus a draw in each of x and y of spawnRange.
    engine::Vector3 PickPositoinRandom();

    // Parent of the made objects; none puts them at the top of the scene.
    engine::Ref<engine::Transform> spawnParent;
    std::vector<SpawnEntry> objectsToSpawn;
    // Width and height, world units.
    engine::Vector2 spawnRange;
    std::uint32_t randomSeed = 1;

protected:
    void OnCreated() override;

private:
    // Uniform in [low, high], both ends included.
    float Draw(float low, float high);

    std::mt19937 random;
};
