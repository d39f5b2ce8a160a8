// The inventory model: items keyed by asset name in first-added order, and
// its announcements on the message bus.
#include "game/Inventory.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/content/Asset.h"
#include "engine/base/Log.h"
#include "game/Messenger.h"
#include "tests/game/GameTestSupport.h"

namespace {

// Drives an Inventory both through its own calls and through picks published on the message bus,
// then checks what it carries and what it announces. The constructor builds one inventory that
// knows Key, Lamp and Cog, and subscribes two listeners that append to one shared vector of text.
// A case acts, then compares Names() and that vector; cases interested only in later announcements
// clear the vector first. The engine is configured from the folder, so the folder has to be
// declared before it.
class InventoryTest : public ::testing::Test {
protected:
    InventoryTest() : engine(folder.Config()) {
        // Rope has a definition file but is not in the editor list, which lets a case tell the two
        // sources of a name apart.
        folder.Write("items/Rope.json", "{}");
        key = MakeItem("Key");
        lamp = MakeItem("Lamp");
        cog = MakeItem("Cog");
        // Inactive until the editor list is set: the dictionary is built on creation.
        engine::SceneObject& holder = engine.CreateObject("GameController");
        holder.SetActive(false);
        inventory = &holder.AddComponent<Inventory>();
        inventory->availableItemDatas = {key, lamp, cog};
        holder.SetActive(true);

        // The listeners are tied to an object of their own, not to the inventory's, so destroying
        // the inventory's object does not take them with it.
        engine::Ref<engine::SceneObject> tie = engine.CreateObject("Listener").SelfRef();
        Messenger::InventoryAdded.Subscribe(
            [this](const Messenger::ItemInfo& added) {
                // An add with a source object reads "+Key@KeyPickable", one without reads "+Key".
                announced.push_back("+" + added.first->name + (added.second ? "@" + added.second->Name() : ""));
            },
            tie);
        Messenger::InventoryRemoved.Subscribe(
            [this](const std::shared_ptr<ItemData>& removed) { announced.push_back("-" + removed->name); }, tie);
    }

    // Each call makes a new asset, so two items of the same name are still different pointers and
    // can be told apart by identity.
    static std::shared_ptr<ItemData> MakeItem(const std::string& name) {
        auto item = std::make_shared<ItemData>();
        item->name = name;
        return item;
    }
    std::vector<std::string> Names() const { return inventory->GetSaveData(); }

    gametest::TempFolder folder;
    engine::Engine engine;
    std::shared_ptr<ItemData> key, lamp, cog;
    Inventory* inventory = nullptr;
    std::vector<std::string> announced;
    engine::LogCapture log;
};

TEST_F(InventoryTest, PickedItemsAreAddedAndAnnouncedWithTheirObject) {
    engine::SceneObject& pickable = engine.CreateObject("KeyPickable");
    Messenger::ItemPicked.Publish({key, pickable.SelfRef()});
    Messenger::ItemPicked.Publish({key, pickable.SelfRef()});

    EXPECT_EQ(Names(), std::vector<std::string>{"Key"});
    EXPECT_EQ(announced, (std::vector<std::string>{"+Key@KeyPickable", "+Key@KeyPickable"}));
}

TEST_F(InventoryTest, KeepsFirstAddedOrderAndOneEntryPerName) {
    inventory->AddItem(lamp, {});
    inventory->AddItem(key, {});
    // The second Lamp replaces the stored asset but keeps the first one's slot, so the order stays
    // Lamp, Key.
    auto otherLamp = MakeItem("Lamp");
    inventory->AddItem(otherLamp, {});

    EXPECT_EQ(Names(), (std::vector<std::string>{"Lamp", "Key"}));
    EXPECT_EQ(inventory->Items()[0].second, otherLamp);
}

TEST_F(InventoryTest, RemovingAnnouncesAlsoWhatIsNotCarried) {
    inventory->AddItem(key, {});
    inventory->RemoveItem(lamp);
    EXPECT_EQ(Names(), std::vector<std::string>{"Key"});
    inventory->RemoveItem("Key");
    EXPECT_TRUE(Names().empty());
    EXPECT_EQ(announced, (std::vector<std::string>{"+Key", "-Lamp", "-Key"}));
}

// Pick A, B, C, use B: the save lists A, C; restoring it into an empty
// inventory announces A, then C, each without an object.
TEST_F(InventoryTest, SaveAndRestoreByName) {
    for (const auto& item : {key, lamp, cog}) inventory->AddItem(item, {});
    inventory->RemoveItem(lamp);
    const std::vector<std::string> saved = inventory->GetSaveData();
    EXPECT_EQ(saved, (std::vector<std::string>{"Key", "Cog"}));

    // Restoring keeps what is already carried, so the inventory is emptied first; otherwise Key
    // and Cog would still be there from the adds above.
    inventory->InitializeFromSave(std::nullopt);
    announced.clear();
    inventory->InitializeFromSave(saved);

    EXPECT_EQ(Names(), saved);
    EXPECT_EQ(announced, (std::vector<std::string>{"+Key", "+Cog"}));
}

TEST_F(InventoryTest, RestoringWithoutAListEmptiesSilently) {
    inventory->AddItem(key, {});
    announced.clear();
    inventory->InitializeFromSave(std::nullopt);
    EXPECT_TRUE(inventory->Items().empty());
    EXPECT_TRUE(announced.empty());
}

TEST_F(InventoryTest, RestoringKeepsWhatIsCarried) {
    inventory->AddItem(cog, {});
    // Cog is already in the first slot and stays there, and Key is appended, so the saved order
    // Key, Cog is not imposed.
    inventory->InitializeFromSave(std::vector<std::string>{"Key", "Cog"});
    EXPECT_EQ(Names(), (std::vector<std::string>{"Cog", "Key"}));
}

// Names come from designer events and save files. One outside the editor
// list resolves through its definition file; one no definition has is
// skipped with a warning that names it.
TEST_F(InventoryTest, NamesResolveThroughTheListThenTheItemFiles) {
    inventory->AddItem("Rope");
    inventory->AddItem("Ghost");
    inventory->RemoveItem("../items/Key");
    inventory->InitializeFromSave(std::vector<std::string>{"Ghost", "Key"});

    EXPECT_EQ(Names(), (std::vector<std::string>{"Rope", "Key"}));
    EXPECT_EQ(announced, (std::vector<std::string>{"+Rope", "+Key"}));
    // Ghost warns once when added and once when restored, and the path-like name warns once when
    // removed. None of the three is announced.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3);
    EXPECT_EQ(log.Count("'Ghost'"), 2);
}

TEST_F(InventoryTest, LaterEditorEntryOfTheSameNameWins) {
    auto secondKey = MakeItem("Key");
    engine::SceneObject& holder = engine.CreateObject("Other");
    holder.SetActive(false);
    Inventory& other = holder.AddComponent<Inventory>();
    other.availableItemDatas = {key, secondKey};
    holder.SetActive(true);

    other.AddItem("Key");
    // Both entries are called Key, so only the pointer shows which one the lookup returned.
    EXPECT_EQ(other.Items().at(0).second, secondKey);
}

TEST_F(InventoryTest, StopsListeningWithItsObject) {
    inventory->Object().Destroy();
    // The pick is published only after a frame has run, so nothing is checked here about a pick in
    // the same frame as the destruction.
    engine.RunFrame(1.0f / 60);
    Messenger::ItemPicked.Publish({key, {}});
    EXPECT_TRUE(announced.empty());
}

}  // namespace
