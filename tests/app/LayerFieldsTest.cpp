// Every layer-mask field of every component takes the project's layer names
// as well as a number, as the scene format promises.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "engine/core/Engine.h"
#include "engine/object/SceneObject.h"
#include "engine/reflect/TypeInfo.h"
#include "tests/support/TempDataFolder.h"

namespace {

// "layers", "destroyLayer", "interactLayers"; not "...Player..." and not a
// sorting layer, which is a drawing order.
bool NamesLayers(const std::string& field) {
    // The match must cover the whole name, and the capital L keeps out names that end in "Player".
    static const std::regex layerField("(layers?|.*Layers?)");
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    return std::regex_match(field, layerField) && field.rfind("sorting", 0) != 0;
}

TEST(LayerFieldsTest, EveryLayerFieldTakesLayerNames) {
    int checked = 0;
    for (const engine::TypeInfo* type : engine::TypeRegistry::All()) {
        // The scene below has to build the component, so types without a way to create one are
        // passed over.
        if (type->kind != engine::TypeKind::Component || !type->createComponent) continue;
        for (const engine::FieldInfo* field : type->AllFields()) {
            if (!NamesLayers(field->name)) continue;
            const std::string where = type->name + "." + field->name;
            // A new folder and engine for each field keep one field's scene from affecting the
            // next.
            testsupport::TempDataFolder folder;
            folder.Write("project.json",
                         R"({"scenes": ["Layers"], "firstScene": "Layers", "layers": ["Default", "Props", "Water"]})");
            folder.Write("scenes/Layers.json", R"({"objects": [{"name": "Holder", "components": [{"type": ")" + type->name +
                                                   R"(", ")" + field->name + R"(": ["Props", "Water"]}]}]})");
            engine::Engine engine{folder.Config()};
            ASSERT_TRUE(engine.LoadProject());
            auto loaded = engine.LoadScene("Layers");
            ASSERT_TRUE(loaded) << where << ": " << loaded.Message();
            engine::SceneObject* holder = engine.FindObject("Holder");
            ASSERT_NE(holder, nullptr);
            const engine::Component* component = nullptr;
            for (const auto& candidate : holder->Components())
                if (candidate->Type() == type) component = candidate.get();
            ASSERT_NE(component, nullptr) << where;
            // A layer's bit is its place in the project's list: Props is 1 and Water is 2, so the
            // mask is 2 + 4 = 6, or 0b110.
            EXPECT_EQ(field->write(component), engine::Json(0b110u)) << where;
            ++checked;
        }
    }
    // Without a lower bound the test would pass even if the name filter matched no field.
    EXPECT_GE(checked, 5) << "the kill zone, both layer triggers, the item button and the force field";
}

}  // namespace
