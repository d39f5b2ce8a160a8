// The spawner: weighted picks in proportion to the weights, points inside
// the rectangle, and the same objects for the same seed.
#include "mechanisms/ObjectSpawner2D.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/object/SceneObject.h"

namespace {

// Checks which template a spawner picks and where the objects made from it land. MakeSpawner
// places a spawner at (3, 2, 1) with one template per weight, called T0, T1 and so on, so a name
// tells which entry it came from. The seed is fixed, 7 unless a test passes another, which makes
// the random draws repeat from run to run. Spawners built within one test share its engine.
class ObjectSpawner2DTest : public ::testing::Test {
protected:
    ObjectSpawner2D& MakeSpawner(std::vector<float> weights, engine::Vector2 range = {0, 0}, std::uint32_t seed = 7) {
        engine::SceneObject& object = engine.CreateObject("Spawner");
        // Entries, range and seed are filled in before activation, so the component becomes active
        // with its final settings.
        object.SetActive(false);
        object.GetTransform().SetPosition({3, 2, 1});
        auto& spawner = object.AddComponent<ObjectSpawner2D>();
        for (std::size_t i = 0; i < weights.size(); ++i) {
            const std::string name = "T" + std::to_string(i);
            spawner.objectsToSpawn.push_back(
                {std::make_shared<const engine::ObjectTemplate>(name, engine::Json{{"name", name}}), weights[i]});
        }
        spawner.spawnRange = range;
        spawner.randomSeed = seed;
        object.SetActive(true);
        return spawner;
    }
    engine::Engine engine;
};

TEST_F(ObjectSpawner2DTest, PicksComeInProportionToTheWeights) {
    struct Case {
        std::vector<float> weights;
        std::vector<double> shares;
    };
    const Case cases[] = {
        {{1, 3}, {0.25, 0.75}},
        {{0, 0}, {1, 0}},  // total 0: the draw is 0, which the first entry reaches
        {{0, 2, 2}, {0, 0.5, 0.5}},
    };
    for (const Case& c : cases) {
        ObjectSpawner2D& spawner = MakeSpawner(c.weights);
        std::vector<int> counts(c.weights.size());
        // With 4000 picks the standard deviation of a 0.5 share is about 0.008, so the margin of
        // 0.03 is nearly four of them.
        constexpr int kPicks = 4000;
        for (int i = 0; i < kPicks; ++i) {
            engine::TemplateRef picked = spawner.PickTemplateRandom();
            ASSERT_NE(picked, nullptr);
            // The digits after the T are the entry's index: "T2" counts for weight 2 of the list,
            // starting from 0.
            ++counts[std::stoi(picked->Name().substr(1))];
        }
        for (std::size_t i = 0; i < counts.size(); ++i)
            EXPECT_NEAR(counts[i] / double(kPicks), c.shares[i], 0.03) << "entry " << i;
    }
}

TEST_F(ObjectSpawner2DTest, SpawnMakesObjectsInsideTheRectangle) {
    // The range is a full size centred on the spawner: x runs from 3 - 2 = 1 to 3 + 2 = 5.
    ObjectSpawner2D& spawner = MakeSpawner({1, 1}, {4, 0});
    const auto made = spawner.Spawn(20);
    ASSERT_EQ(made.size(), 20u);
    for (const auto& object : made) {
        const engine::Vector3 at = object->GetTransform().Position();
        EXPECT_GE(at.x, 1);
        EXPECT_LE(at.x, 5);
        EXPECT_EQ(at.y, 2);  // a segment at the spawner's height
        EXPECT_EQ(at.z, 1);
        EXPECT_EQ(object->Parent(), nullptr);
    }
}

TEST_F(ObjectSpawner2DTest, CreatedUnderTheParentAtTheirWorldPosition) {
    engine::SceneObject& parent = engine.CreateObject("Orchard");
    // The parent stands away from the origin so that world and local positions differ: a world
    // position stored as a local one would give x near 13, not 3.
    parent.GetTransform().SetPosition({10, 10, 0});
    ObjectSpawner2D& spawner = MakeSpawner({1}, {2, 2});
    spawner.spawnParent = parent.TransformRef();
    const auto made = spawner.Spawn(3);
    ASSERT_EQ(made.size(), 3u);
    for (const auto& object : made) {
        EXPECT_EQ(object->Parent(), &parent);
        // Half of the range of 2 is 1; the extra 0.0001 allows for float rounding.
        EXPECT_NEAR(object->GetTransform().Position().x, 3, 1.0001f);
        EXPECT_NEAR(object->GetTransform().Position().y, 2, 1.0001f);
    }
}

TEST_F(ObjectSpawner2DTest, NothingToPickOrNothingAsked) {
    ObjectSpawner2D& empty = MakeSpawner({});
    EXPECT_EQ(empty.PickTemplateRandom(), nullptr);
    EXPECT_TRUE(empty.Spawn(3).empty());
    ObjectSpawner2D& spawner = MakeSpawner({1});
    EXPECT_TRUE(spawner.Spawn(0).empty());
    EXPECT_TRUE(spawner.Spawn(-2).empty());
    // Spawned objects carry their template's name, so finding no T0 shows that neither call made
    // one.
    EXPECT_EQ(engine.FindObject("T0"), nullptr);
}

TEST_F(ObjectSpawner2DTest, TheSameSeedMakesTheSameObjectsInTheSamePlaces) {
    // Each run builds a new spawner in the same engine, so equal results also require that earlier
    // spawners do not affect its draws. Joining name and position covers both the pick and the
    // point.
    auto run = [this](std::uint32_t seed) {
        std::vector<std::string> made;
        for (const auto& object : MakeSpawner({1, 2, 3}, {6, 4}, seed).Spawn(10)) {
            const engine::Vector3 at = object->GetTransform().Position();
            made.push_back(object->Name() + " " + std::to_string(at.x) + " " + std::to_string(at.y));
        }
        return made;
    };
    EXPECT_EQ(run(42), run(42));
    EXPECT_NE(run(42), run(43));
}

}  // namespace
