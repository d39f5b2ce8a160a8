// Sprite renderers: where a sprite lands on screen, the drawing order of the
// world (sorting layer, then order in layer, then z), flips, the material
// instance per renderer and the skinned renderers' shared material.
#include <gtest/gtest.h>

#include "engine/core/StateDump.h"
#include "engine/base/Log.h"
#include "engine/camera/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedSpriteRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;

namespace {

// Builds small scenes in a real engine, renders them without a window and checks the resulting
// draw list by object name. Sprites reach the renderer as components on scene objects; Draw()
// renders one frame and hands back the list, which holds screen rectangles, colours, flips and
// highlight values. Data files have to be written before the project, scene or asset that reads
// them is loaded. The last case stops at the asset library and draws nothing.
class SpriteRendererTest : public ::testing::Test {
protected:
    // A 100 x 100 pixel sprite: one world unit, 72 pixels on the default 1280 x 720 view.
    SpriteRenderer& AddSprite(const std::string& name, Vector3 position, Vector2 pivot = {0.5f, 0.5f}) {
        // The default view is 10 world units high, so 720 / 10 gives the 72 pixels per unit that
        // the expected rectangles are built from.
        SceneObject& object = engine.CreateObject(name);
        object.GetTransform().SetPosition(position);
        auto& renderer = object.AddComponent<SpriteRenderer>();
        renderer.sprite = Sprite::Create(Texture::Solid(100, 100, Color::White()), nullptr, pivot);
        return renderer;
    }
    // Renders anew on each call, so a change made to a sprite or camera shows up only in a list
    // fetched after it. Look items up again after another Draw() instead of keeping pointers from
    // the earlier list.
    const DrawList& Draw() {
        renderer.Render();
        return renderer.Headless()->LastFrame();
    }

    // The order of these three members matters. They are initialised from top to bottom: the
    // engine needs the folder's configuration and the renderer reference needs the engine.
    // Destruction runs the other way, so the folder outlives the engine.
    rendertest::PresentationFolder folder;
    Engine engine{folder.Config()};
    Renderer& renderer = engine.Service<Renderer>();
};

TEST_F(SpriteRendererTest, ASpriteFromTheSceneFileLandsAtItsPositionThroughTheView) {
    rendertest::WritePng(folder.Data() / "sprites/crate.png", 100, 100, {1, 0, 0, 1});
    folder.Scene(R"([{"name": "Crate", "position": [1, 0, 0],
                      "components": [{"type": "SpriteRenderer", "sprite": "crate", "color": [1, 1, 1, 0.5]}]}])");
    ASSERT_TRUE(engine.LoadProject());
    ASSERT_TRUE(engine.LoadScene("Test"));

    const DrawItem* crate = Draw().Find("Crate");
    ASSERT_NE(crate, nullptr);
    // The centre lies one unit right of the middle, at (712, 360). Half of the 72 pixel size is
    // taken off on both axes, which puts the corner at (676, 324).
    EXPECT_EQ(crate->rect, (Rect{640 + 72 - 36, 360 - 36, 72, 72}));
    EXPECT_EQ(crate->texture->PixelAt(50, 50), (Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(crate->color.a, 0.5f);
    EXPECT_FLOAT_EQ(crate->highlight, 0);
}

TEST_F(SpriteRendererTest, TheViewCameraGivesTheViewAndItsClipPlanesTheDepthRange) {
    SceneObject& cameraObject = engine.CreateObject("Camera");
    cameraObject.GetTransform().SetPosition({2, 1, -10});
    auto& camera = cameraObject.AddComponent<Camera>();
    // The orthographic size is half the view height: 720 / (2 * 2.5) = 144.
    camera.orthographicSize = 2.5f;  // 144 pixels per unit
    camera.backgroundColor = {0.5f, 0.25f, 0, 1};
    AddSprite("Centre", {2, 1, 0});
    AddSprite("Right", {3, 1, 0});
    // The camera stands at z -10 and looks towards larger z, so a sprite at z -20 is behind it and
    // must be clipped.
    AddSprite("Behind", {2, 1, -20});

    const DrawList& list = Draw();
    EXPECT_EQ(list.background, camera.backgroundColor);
    // The camera is at (2, 1), the same place as this sprite, so the sprite is centred on the
    // screen at (640, 360) although it is away from the world's origin.
    EXPECT_EQ(list.Find("Centre")->rect, (Rect{640 - 72, 360 - 72, 144, 144}));
    EXPECT_EQ(list.Find("Right")->pivot, (Vector2{640 + 144, 360}));
    EXPECT_EQ(list.Find("Behind"), nullptr) << "nearer than the near clip plane";

    // A camera turned a quarter to the left sees the world's +x downwards.
    cameraObject.GetTransform().SetRotationZ(90);
    // The sprite is still one unit along +x from the camera. Turning the camera by +90 degrees
    // turns what it sees by -90, so the offset (144, 0) becomes (0, -144) and the sprite itself
    // appears rotated by -90.
    const DrawItem* right = Draw().Find("Right");
    EXPECT_NEAR(right->pivot.x, 640, 1e-3f);
    EXPECT_NEAR(right->pivot.y, 360 - 144, 1e-3f);
    EXPECT_FLOAT_EQ(right->rotation, -90);
}

TEST_F(SpriteRendererTest, TheWorldDrawsBySortingLayerThenByOrderThenFarToNear) {
    struct Entry {
        const char* name;
        float z;
        const char* layer;
        int order;
    };
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        std::vector<std::string> expected;
    };
    // The first two cases pick z values that would give the opposite order if z decided, so they
    // fail when a higher-ranking key is ignored. In the first, z alone would draw Item (9), Player
    // (3), Marker (1), the exact reverse of what is expected.
    const Case cases[] = {
        {"sorting layer first, back first, whatever the z",
         {{"Item", 9, "Forground", 0}, {"Player", 3, "Default", 0}, {"Marker", 1, "Background", 0}},
         {"Marker", "Player", "Item"}},
        {"same layer: order in layer before z",
         {{"High", 5, "Default", 3}, {"Low", 1, "Default", -1}},
         {"Low", "High"}},
        {"same layer and order: larger z first",
         {{"Near", 1, "Default", 0}, {"Far", 5, "Default", 0}, {"Middle", 3, "Default", 0}},
         {"Far", "Middle", "Near"}},
        {"all equal: made first, drawn first",
         {{"Older", 0, "Default", 0}, {"Newer", 0, "Default", 0}},
         {"Older", "Newer"}},
    };
    for (const Case& c : cases) {
        // Every case gets its own engine, since sprites left from an earlier case would also
        // appear in the list of names.
        Engine fresh{folder.Config()};
        Renderer& view = fresh.Service<Renderer>();
        for (const Entry& e : c.entries) {
            SceneObject& object = fresh.CreateObject(e.name);
            object.GetTransform().SetPosition({0, 0, e.z});
            auto& sprite = object.AddComponent<SpriteRenderer>();
            sprite.sprite = Sprite::Create(Texture::Solid(4, 4, Color::White()));
            sprite.sortingLayerName = e.layer;
            sprite.sortingOrder = e.order;
        }
        view.Render();
        EXPECT_EQ(view.Headless()->LastFrame().Names(DrawPass::World), c.expected) << c.what;
    }
}

TEST_F(SpriteRendererTest, SortingLayersComeFromTheProjectAndUnknownOnesDrawAsDefault) {
    // Replaces the project file that the folder's constructor wrote, and must come before
    // LoadProject. The list puts 'Forground' ahead of 'Default', so a result that follows it
    // cannot come from the built-in order, where 'Forground' is drawn after 'Default'.
    folder.Write("project.json", R"({"scenes": ["Test"], "sortingLayers": ["Forground", "Default", "Sky"]})");
    ASSERT_TRUE(engine.LoadProject());
    AddSprite("Cloud", {}).sortingLayerName = "Sky";
    AddSprite("Plain", {}).sortingLayerName = "Default";
    // 'Foreground' is not in the project's list, so this sprite falls back to 'Default'. There it
    // ties with Plain and follows it because it was made later.
    AddSprite("Typo", {}).sortingLayerName = "Foreground";
    AddSprite("Ground", {}).sortingLayerName = "Forground";
    LogCapture log;
    EXPECT_EQ(Draw().Names(DrawPass::World), (std::vector<std::string>{"Ground", "Plain", "Typo", "Cloud"}));
    // The second draw meets the unknown layer again; the count of 1 below shows that the warning
    // is given once and not per frame.
    Draw();
    EXPECT_EQ(log.Count("Sorting layer 'Foreground' does not exist"), 1);
}

TEST_F(SpriteRendererTest, HiddenDisabledAndOffScreenSpritesAreLeftOut) {
    AddSprite("Shown", {});
    AddSprite("Disabled", {}).SetEnabled(false);
    AddSprite("Invisible", {}).color.a = 0;
    // The default view reaches 640 / 72, about 8.9 units, to either side. This sprite spans x 19.5
    // to 20.5, well outside it.
    AddSprite("FarAway", {20, 0, 0});
    SpriteRenderer& inactive = AddSprite("Inactive", {});
    inactive.Object().SetActive(false);
    AddSprite("Destroyed", {}).Object().Destroy();
    // A whole frame runs between Destroy() and the draw, so the check is on the state after that
    // frame and not at the moment of the call.
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(Draw().Names(DrawPass::World), (std::vector<std::string>{"Shown"}));
}

// Disabling most of the sprites between draws closes up the renderer's list
// at once; the sprites left must still leave and come back in their place.
TEST_F(SpriteRendererTest, SpritesDisabledBetweenDrawsLeaveTheRestInOrder) {
    // The pointers are kept while more sprites are added, so the test relies on components staying
    // at their addresses.
    std::vector<SpriteRenderer*> sprites;
    for (int i = 0; i < 8; ++i) {
        sprites.push_back(&AddSprite("Sprite" + std::to_string(i), {}));
        sprites.back()->sortingOrder = i;
    }
    // This leaves 3, 6 and 7 enabled. Then 6 goes, 1 and 6 return, and 3 goes, so 1, 6 and 7
    // remain. They were enabled again out of sequence, so only sorting by sortingOrder puts 1
    // first.
    for (int i : {0, 1, 2, 4, 5}) sprites[static_cast<std::size_t>(i)]->SetEnabled(false);
    sprites[6]->SetEnabled(false);
    sprites[1]->SetEnabled(true);
    sprites[6]->SetEnabled(true);
    sprites[3]->SetEnabled(false);
    EXPECT_EQ(Draw().Names(DrawPass::World), (std::vector<std::string>{"Sprite1", "Sprite6", "Sprite7"}));
}

TEST_F(SpriteRendererTest, FlipsAndNegativeScalesMirrorAboutThePivot) {
    // Pivot at the bottom-left corner: mirrored, the sprite extends to the left.
    SpriteRenderer& flipped = AddSprite("Flipped", {0, 0, 0}, {0, 0});
    flipped.flipX = true;
    SpriteRenderer& mirrored = AddSprite("Mirrored", {0, 0, 1}, {0, 0});
    mirrored.GetTransform().SetLocalScale({-2, 1, 1});
    SpriteRenderer& both = AddSprite("Both", {0, 0, 2}, {0, 0});
    both.flipX = true;
    both.GetTransform().SetLocalScale({-1, 1, 1});

    const DrawList& list = Draw();
    EXPECT_TRUE(list.Find("Flipped")->flipX);
    // Unflipped, the sprite would cover x 640 to 712. Mirrored about its left edge it covers 568
    // to 640, while y is unchanged.
    EXPECT_EQ(list.Find("Flipped")->rect, (Rect{640 - 72, 360, 72, 72}));
    EXPECT_TRUE(list.Find("Mirrored")->flipX);
    // A scale of -2 doubles the width to 144 and mirrors it, so it covers x 496 to 640. The
    // rectangle's width stays positive; the mirroring is carried by flipX alone.
    EXPECT_EQ(list.Find("Mirrored")->rect, (Rect{640 - 144, 360, 144, 72}));
    // A flip and a negative scale cancel out, so the sprite lies to the right of its pivot again.
    EXPECT_FALSE(list.Find("Both")->flipX);
    EXPECT_EQ(list.Find("Both")->rect, (Rect{640, 360, 72, 72}));
}

TEST_F(SpriteRendererTest, AParameterChangedOnOneRendererLeavesTheOthersOfTheMaterial) {
    folder.Write("materials/Outline.json", R"({"floats": {"_AlphaTreshold": 0.1}})");
    auto shared = engine.Service<AssetLibrary>().Load<Material>("Outline");
    ASSERT_TRUE(shared) << shared.Message();
    SpriteRenderer& key = AddSprite("Key", {0, 0, 1});
    SpriteRenderer& lamp = AddSprite("Lamp", {0, 0, 0});
    key.SetSharedMaterial(*shared);
    lamp.SetSharedMaterial(*shared);

    // GetMaterial() gives this renderer its own instance, so the write does not reach the shared
    // material that Lamp still uses. Writing through the shared pointer instead would change both.
    key.GetMaterial()->SetFloat(Material::kHighlightParameter, 1);
    EXPECT_EQ(DumpObject(key.Object())["components"][0]["materialFloats"][Material::kHighlightParameter], 1.0)
        << "the dump shows the parameter the highlight drives";
    EXPECT_EQ(key.GetMaterial(), key.GetMaterial()) << "the instance is made once";
    EXPECT_FLOAT_EQ(Draw().Find("Key")->highlight, 1);
    EXPECT_FLOAT_EQ(Draw().Find("Lamp")->highlight, 0);
    // The shared material still holds the 0.1 from its file. That value counts as no highlight:
    // Lamp draws with 0, and so does Key once it is set back to 0.1 below.
    EXPECT_FLOAT_EQ((*shared)->GetFloat(Material::kHighlightParameter), 0.1f);

    key.GetMaterial()->SetFloat(Material::kHighlightParameter, 0.1f);
    EXPECT_FLOAT_EQ(Draw().Find("Key")->highlight, 0);
}

TEST_F(SpriteRendererTest, ASkinnedRenderersSharedMaterialCanBeSwapped) {
    auto plain = std::make_shared<Material>();
    auto glowing = std::make_shared<Material>();
    glowing->SetFloat(Material::kHighlightParameter, 1);
    SceneObject& leg = engine.CreateObject("Leg");
    auto& skinned = leg.AddComponent<SkinnedSpriteRenderer>();
    skinned.sprite = Sprite::Create(Texture::Solid(10, 10, Color::White()));
    skinned.SetSharedMaterial(plain);
    // Asking for the material creates the instance, and _Tint is set there only. The last line of
    // this case reads 0 from plain, the value of a parameter that was never set.
    skinned.GetMaterial()->SetFloat("_Tint", 2);
    ASSERT_TRUE(skinned.HasOwnMaterial());

    skinned.SetSharedMaterial(glowing);
    EXPECT_FALSE(skinned.HasOwnMaterial()) << "a shared material replaces the instance";
    EXPECT_EQ(skinned.SharedMaterial(), glowing);
    // With the instance gone, the highlight comes straight from the shared material.
    EXPECT_FLOAT_EQ(Draw().Find("Leg")->highlight, 1);
    EXPECT_FLOAT_EQ(plain->GetFloat("_Tint"), 0);
}

TEST_F(SpriteRendererTest, SpriteAndMaterialFilesReportWhatIsWrongAndWhere) {
    rendertest::WritePng(folder.Data() / "sprites/sheet.png", 64, 32, Color::White());
    // Cuts out the right half of the 64 x 32 sheet; 32 pixels at 32 per unit make it one world
    // unit in each direction.
    folder.Write("sprites/hat.json", R"({"texture": "sheet", "rect": [32, 0, 32, 32], "pivot": [0.5, 0], "pixelsPerUnit": 32})");
    // Starts at x 40 and is 32 wide, so it would end at 72, beyond the sheet's 64 pixels.
    folder.Write("sprites/outside.json", R"({"texture": "sheet", "rect": [40, 0, 32, 32]})");
    folder.Write("sprites/noimage.json", R"({"texture": "nothing"})");
    folder.Write("sprites/typo.json", R"({"texture": "sheet", "pivott": [0, 0]})");
    folder.Write("sprites/broken.png", "not a png");
    folder.Write("materials/bad.json", R"({"floats": {"_AlphaTreshold": "high"}})");
    auto& assets = engine.Service<AssetLibrary>();

    auto hat = assets.Load<Sprite>("hat");
    ASSERT_TRUE(hat) << hat.Message();
    EXPECT_EQ((*hat)->rect, (Rect{32, 0, 32, 32}));
    EXPECT_EQ((*hat)->WorldSize(), (Vector2{1, 1}));
    // There is no sheet.json, so the name resolves to the image itself and the sprite covers all
    // of it.
    auto whole = assets.Load<Sprite>("sheet");
    ASSERT_TRUE(whole) << whole.Message();
    EXPECT_EQ((*whole)->rect, (Rect{0, 0, 64, 32}));

    struct Case {
        const char* sprite;
        const char* message;
    };
    // The messages are matched as substrings, so an entry may give just the part that matters,
    // such as the file and key for 'noimage'.
    for (const Case& c : {Case{"outside", "sprites/outside.json: 'rect': [40,0,32,32] does not lie inside the 64x32 texture"},
                          Case{"noimage", "sprites/noimage.json: 'texture':"},
                          Case{"typo", "sprites/typo.json: unknown key 'pivott'"},
                          Case{"broken", "sprites/broken.png: not a readable PNG image"},
                          Case{"missing", "sprite 'missing': no sprites/missing.json"}}) {
        auto loaded = assets.Load<Sprite>(c.sprite);
        ASSERT_FALSE(loaded) << c.sprite;
        EXPECT_NE(loaded.Message().find(c.message), std::string::npos) << loaded.Message();
    }
    auto bad = assets.Load<Material>("bad");
    ASSERT_FALSE(bad);
    EXPECT_NE(bad.Message().find("materials/bad.json: 'floats._AlphaTreshold': expected a number"), std::string::npos)
        << bad.Message();
}

}  // namespace
