// The solver's flat node table keeps every entry findable through growth and
// through erasures inside probe runs.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "mechanisms/ConnectivityNodeTable.h"

namespace {

class Dummy : public IConnectivityNode {
public:
    std::vector<ConnectivityNodeRef>& GetNeighbors() override { return none; }
    bool IsAvailable() override { return true; }
    std::uint32_t GetAndPropertyBits() override { return 1; }
    std::vector<ConnectivityNodeRef> none;
};

TEST(ConnectivityNodeTableTest, EntriesSurviveGrowthAndErasure) {
    std::vector<Dummy> nodes(3000);
    ConnectivityNodeTable table;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        bool added = false;
        table.Emplace(&nodes[i], added).group = static_cast<std::int32_t>(i);
        ASSERT_TRUE(added);
    }
    bool added = true;
    EXPECT_EQ(table.Emplace(&nodes[7], added).group, 7);
    EXPECT_FALSE(added);

    // Every third entry goes; the rest keep their labels.
    for (std::size_t i = 0; i < nodes.size(); i += 3) table.Erase(&nodes[i]);
    table.Erase(&nodes[0]);
    EXPECT_EQ(table.Size(), 2000u);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const ConnectivityNodeTable::Slot* slot = table.Find(&nodes[i]);
        if (i % 3 == 0) {
            EXPECT_EQ(slot, nullptr) << i;
        } else {
            ASSERT_NE(slot, nullptr) << i;
            EXPECT_EQ(slot->group, static_cast<std::int32_t>(i));
        }
    }
}

}  // namespace
