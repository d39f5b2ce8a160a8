// The visible links hang evenly between the anchor and the last link,
// lowest in the middle, turned along the chain, drawn just behind the mouth.
#include "mechanisms/ChainLinkLayout.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/object/SceneObject.h"

namespace {

TEST(ChainLinkLayoutTest, LinksHangEvenlyBetweenAnchorAndLastLink) {
    engine::Engine engine;
    engine::SceneObject& chain = engine.CreateObject("Chain");
    chain.GetTransform().SetPosition({0, 0, 0});
    engine::SceneObject& mouth = engine.CreateObject("Mouth");
    mouth.GetTransform().SetPosition({4, 0, 2});
    auto& layout = chain.AddComponent<ChainLinkLayout>();
    layout.lastLink = mouth.TransformRef();
    layout.sag = 0.5f;
    for (int i = 0; i < 3; ++i) layout.links.push_back(engine.CreateObject("Link", &chain).TransformRef());

    engine.RunFrame(1.0f / 60);
    const float xs[] = {1, 2, 3};
    const float ys[] = {-0.3536f, -0.5f, -0.3536f};
    for (int i = 0; i < 3; ++i) {
        const engine::Vector3 at = layout.links[i]->Position();
        EXPECT_NEAR(at.x, xs[i], 1e-4f) << i;
        EXPECT_NEAR(at.y, ys[i], 1e-4f) << i;
        EXPECT_GT(at.z, 2);
        EXPECT_NEAR(layout.links[i]->RotationZ(), 0, 1e-3f);
    }

    // It follows the mouth after the frame's updates.
    mouth.GetTransform().SetPosition({0, 4, 2});
    engine.RunFrame(1.0f / 60);
    EXPECT_NEAR(layout.links[1]->Position().y, 1.5f, 1e-4f);
    EXPECT_NEAR(layout.links[1]->RotationZ(), 90, 1e-3f);
}

}  // namespace
