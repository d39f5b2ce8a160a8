// The connectivity solver on plain nodes: breadth-first labelling, merging
// through neighbours it did not know, splitting, property words, and nodes
// that are gone or unavailable.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mechanisms/ConnectivitySolver.h"

namespace {

// Feeds hand-built graphs to the solver and checks the groups, their order and their property
// words. The test node answers from plain public fields, so a test can rewire neighbours or switch
// a node off between two calls of Resolve. The fixture's map and the tests' local pointers own the
// nodes, while the solver and the neighbour lists work with references that can expire. Resolve
// has to run before groups are read, and Split then turns each group into a solver of its own.
class Node : public IConnectivityNode {
public:
    Node(std::string name, std::uint32_t bits) : name(std::move(name)), bits(bits) {}
    std::vector<ConnectivityNodeRef>& GetNeighbors() override { return neighbors; }
    bool IsAvailable() override { return available; }
    std::uint32_t GetAndPropertyBits() override { return bits; }

    std::string name;
    std::uint32_t bits;
    bool available = true;
    std::vector<ConnectivityNodeRef> neighbors;
};

class ConnectivitySolverTest : public ::testing::Test {
protected:
    // A source has the bits 0, any other node 1, as conductors do.
    std::shared_ptr<Node> Make(const std::string& name, bool source = false) {
        // A group's word is the AND of its members' bits, so a single source brings it to zero: 1
        // & 1 & 0 = 0, whereas 1 & 1 = 1.
        auto node = std::make_shared<Node>(name, source ? 0u : 1u);
        nodes[name] = node;
        return node;
    }
    // Links both ways. Tests that need a one-way edge assign neighbors directly instead.
    static void Link(const std::shared_ptr<Node>& a, const std::shared_ptr<Node>& b) {
        a->neighbors.push_back(b);
        b->neighbors.push_back(a);
    }
    static std::string Names(const std::vector<ConnectivityNodeRef>& list) {
        std::string text;
        for (const auto& entry : list) {
            // Lock gives null for a node that no longer exists; it is then printed as "?" rather
            // than dereferenced.
            auto node = std::static_pointer_cast<Node>(entry.Lock());
            text += (text.empty() ? "" : " ") + (node ? node->name : std::string("?"));
        }
        return text;
    }
    static ConnectivitySolver Of(std::initializer_list<std::shared_ptr<Node>> list) {
        std::vector<ConnectivityNodeRef> refs(list.begin(), list.end());
        return ConnectivitySolver(refs, 0);
    }

    std::map<std::string, std::shared_ptr<Node>> nodes;
};

TEST_F(ConnectivitySolverTest, AChainTouchingASourceIsOneGroupWithWordZero) {
    auto a = Make("A"), b = Make("B"), s = Make("S", true);
    Link(a, b);
    Link(b, s);
    ConnectivitySolver solver = Of({a});
    // Before Resolve the word has all bits set, the neutral start for an AND.
    EXPECT_EQ(solver.AndPropertyBitsDefaultGroup(), 0xFFFFFFFFu);

    solver.Resolve();
    ASSERT_EQ(solver.GroupCount(), 1);
    EXPECT_EQ(Names(solver.GetNodes(0)), "A B S");
    EXPECT_EQ(solver.GroupPropertyBits(0), 0u);

    // Each part carries its group's word over as its default word, so it can be read without
    // another Resolve.
    std::vector<ConnectivitySolver> parts = solver.Split();
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(Names(parts[0].GetNodes(0)), "A B S");
    EXPECT_EQ(parts[0].AndPropertyBitsDefaultGroup(), 0u);
}

TEST_F(ConnectivitySolverTest, PropertyWordsOfSmallGroups) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, bool>> members;  // name, source
        bool linked;
        std::uint32_t word;
    };
    const std::vector<Case> cases = {
        {"source alone", {{"S", true}}, false, 0u},
        {"non-source alone", {{"A", false}}, false, 1u},
        {"two non-sources", {{"A", false}, {"B", false}}, true, 1u},
        {"non-source and source", {{"A", false}, {"S", true}}, true, 0u},
        {"two sources", {{"S", true}, {"T", true}}, true, 0u},
    };
    for (const Case& c : cases) {
        // Drops the previous case's nodes, so the names can be used afresh.
        nodes.clear();
        std::vector<ConnectivityNodeRef> refs;
        for (const auto& [name, source] : c.members) refs.push_back(Make(name, source));
        if (c.linked) Link(nodes[c.members[0].first], nodes[c.members[1].first]);
        ConnectivitySolver solver(refs, 0);
        solver.Resolve();
        EXPECT_EQ(solver.GroupCount(), 1) << c.what;
        EXPECT_EQ(solver.GroupPropertyBits(0), c.word) << c.what;
    }
}

TEST_F(ConnectivitySolverTest, GroupsAreNumberedInTableOrderAndSplitApart) {
    // A-B and C-S were one group until B-C came apart.
    auto a = Make("A"), b = Make("B"), c = Make("C"), s = Make("S", true);
    Link(a, b);
    Link(c, s);
    // C comes first and opens group 0, pulling in S; A opens group 1 with B. B and S already have
    // a label when their turn in the table comes.
    ConnectivitySolver solver = Of({c, a, b, s});
    solver.Resolve();
    ASSERT_EQ(solver.GroupCount(), 2);
    EXPECT_EQ(Names(solver.GetNodes(0)), "C S");
    EXPECT_EQ(Names(solver.GetNodes(1)), "A B");
    EXPECT_EQ(solver.GroupOf(*a), 1);
    EXPECT_EQ(solver.GroupOf(*s), 0);

    std::vector<ConnectivitySolver> parts = solver.Split();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].AndPropertyBitsDefaultGroup(), 0u);
    EXPECT_EQ(parts[1].AndPropertyBitsDefaultGroup(), 1u);
    EXPECT_EQ(Names(parts[1].GetNodes(0)), "A B");
    // Groups are numbered from 0 within each part: A was in group 1 of the whole and is in group 0
    // here.
    EXPECT_EQ(parts[1].GroupOf(*a), 0);
}

TEST_F(ConnectivitySolverTest, NeighboursOfOtherGroupsArePulledInAndMerged) {
    // Two powered groups, each in its own solver, joined by a contact A-C.
    auto a = Make("A"), s = Make("S", true), c = Make("C"), t = Make("T", true);
    Link(a, s);
    Link(c, t);
    // Built before A and C touch, so its table holds only A and S. Resolve then finds C through A
    // and T through C, which gives the breadth-first order A S C T.
    ConnectivitySolver left = Of({a, s});
    Link(a, c);
    left.Resolve();
    ASSERT_EQ(left.GroupCount(), 1);
    EXPECT_EQ(Names(left.GetNodes(0)), "A S C T");
    EXPECT_EQ(left.GroupPropertyBits(0), 0u);
    EXPECT_EQ(left.NodeCount(), 4u);
}

TEST_F(ConnectivitySolverTest, AnUnavailableNeighbourIsPassedOverNotAnEndOfTheList) {
    // X lists [A, D, C]; D is leaving and C is reached only through X.
    auto x = Make("X"), a = Make("A"), d = Make("D"), c = Make("C", true);
    x->neighbors = {a, d, c};
    d->available = false;
    ConnectivitySolver solver = Of({x});
    solver.Resolve();
    ASSERT_EQ(solver.GroupCount(), 1);
    EXPECT_EQ(Names(solver.GetNodes(0)), "X A C");
    EXPECT_EQ(solver.GroupPropertyBits(0), 0u);
    // -2 means the node is not in the table, unlike -1 for one that is in it but has no group yet.
    EXPECT_EQ(solver.GroupOf(*d), -2);
}

TEST_F(ConnectivitySolverTest, NodesThatAreGoneOrUnavailableLeaveTheTable) {
    auto a = Make("A"), b = Make("B"), s = Make("S", true);
    Link(a, b);
    Link(b, s);
    ConnectivitySolver solver = Of({a, b, s});
    solver.Resolve();
    ASSERT_EQ(solver.GroupPropertyBits(0), 0u);

    // The source goes away for good; B is switched off.
    nodes.erase("S");
    // The map entry and this pointer are the two owners, so both must go before the node is really
    // gone. B's neighbour list still has an entry for it, but that does not keep it alive.
    s.reset();
    b->available = false;
    solver.Resolve();
    ASSERT_EQ(solver.GroupCount(), 1);
    // A's only neighbour B is unavailable, so A stands alone and its word goes from 0 back to 1.
    EXPECT_EQ(Names(solver.GetNodes(0)), "A");
    EXPECT_EQ(solver.GroupPropertyBits(0), 1u);
    EXPECT_EQ(solver.NodeCount(), 1u);
    EXPECT_EQ(solver.GroupOf(*b), -2);

    // Nothing available: no group at all.
    a->available = false;
    solver.Resolve();
    EXPECT_EQ(solver.GroupCount(), 0);
    EXPECT_TRUE(solver.Split().empty());
}

TEST_F(ConnectivitySolverTest, ANodeReachedFromTwoGroupsEndsInTheLater) {
    // Not symmetric: B lists A, A lists nobody; B is labelled after A.
    auto a = Make("A"), b = Make("B");
    b->neighbors = {a};
    ConnectivitySolver solver = Of({a, b});
    solver.Resolve();
    ASSERT_EQ(solver.GroupCount(), 2);
    // The list of group 0 keeps A even though B's group has claimed it since. Lists can therefore
    // overlap when edges are one-way, while GroupOf gives one answer, the later group.
    EXPECT_EQ(Names(solver.GetNodes(0)), "A");
    EXPECT_EQ(Names(solver.GetNodes(1)), "B A");
    EXPECT_EQ(solver.GroupOf(*a), 1);
}

TEST_F(ConnectivitySolverTest, AddedNodesGetAGroupAtTheNextResolve) {
    auto a = Make("A"), b = Make("B");
    ConnectivitySolver solver = Of({a});
    solver.AddWithoutResolving(b);
    // Adding the same node twice leaves one entry, hence the count of 2 with A.
    solver.AddWithoutResolving(b);
    EXPECT_EQ(solver.GroupOf(*b), -1);
    EXPECT_EQ(solver.NodeCount(), 2u);
    solver.Resolve();
    EXPECT_EQ(solver.GroupCount(), 2);
    EXPECT_EQ(solver.GroupOf(*b), 1);
    // A group number out of range gives an empty list.
    EXPECT_TRUE(solver.GetNodes(7).empty());
}

}  // namespace
