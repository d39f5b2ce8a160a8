/*
 * Spawn repeats a weighted template pick and a position pick, both fed by Draw from one seeded
 * generator. The order and number of draws decide the results, so adding, removing or swapping a
 * draw changes what a given seed produces.
 */
#include "mechanisms/ObjectSpawner2D.h"

#include "engine/object/SceneObject.h"

void ObjectSpawner2D::OnCreated() { random.seed(randomSeed); }

float ObjectSpawner2D::Draw(float low, float high) {
    // Spelled out rather than a standard distribution, whose results differ
    // between library implementations; the raw generator's do not.
    const double unit = static_cast<double>(random()) / static_cast<double>(std::mt19937::max());
    // Dividing by the generator's maximum gives 0 to 1 inclusive, worked in double because a float
    // cannot hold every 32-bit draw exactly.
    return static_cast<float>(low + (static_cast<double>(high) - low) * unit);
}

engine::TemplateRef ObjectSpawner2D::PickTemplateRandom() {
    float total = 0;
    for (const SpawnEntry& entry : objectsToSpawn) total += entry.probabilityWeight;
    // With weights 1 and 3 the total is 4: a draw of 0.5 stops at the first entry, and 2.5 passes
    // sum 1 and stops at the second, where the sum is 4.
    const float r = Draw(0, total);
    float sum = 0;
    for (const SpawnEntry& entry : objectsToSpawn) {
        sum += entry.probabilityWeight;
        if (sum >= r) return entry.spawnTemplate;
    }
    return nullptr;
}

engine::Vector3 ObjectSpawner2D::PickPositoinRandom() {
    const float dx = Draw(-spawnRange.x / 2, spawnRange.x / 2);
    const float dy = Draw(-spawnRange.y / 2, spawnRange.y / 2);
    return GetTransform().Position() + engine::Vector3{dx, dy, 0};
}

std::vector<engine::Ref<engine::SceneObject>> ObjectSpawner2D::Spawn(int number) {
    std::vector<engine::Ref<engine::SceneObject>> made;
    for (int i = 0; i < number; ++i) {
        const engine::TemplateRef chosen = PickTemplateRandom();
        // Drawn before the template is checked, so a turn without a template uses up the same
        // draws and later turns are not shifted.
        const engine::Vector3 at = PickPositoinRandom();
        if (!chosen) continue;
        engine::Transform* parent = spawnParent.Get();
        if (engine::SceneObject* object = chosen->Instantiate(at, {}, parent ? &parent->Object() : nullptr))
            made.push_back(object->SelfRef());
    }
    return made;
}

TQ_REGISTER_COMPONENT(ObjectSpawner2D, engine::Component) {
    type.Field("spawnParent", &ObjectSpawner2D::spawnParent);
    type.Field("objectsToSpawn", &ObjectSpawner2D::objectsToSpawn);
    type.Field("spawnRange", &ObjectSpawner2D::spawnRange);
    type.Field("randomSeed", &ObjectSpawner2D::randomSeed);
    type.Operation("Spawn", +[](ObjectSpawner2D& spawner, int number) { spawner.Spawn(number); });
}
