/*
 * Exercises a tree of named nodes that keeps two relations apart: the parent given at
 * construction, and the child lists filled by constructors and direct registrations. The first
 * tests take nodes through listing, unlisting, relisting and the death of either end, comparing
 * child lists by name or by pointer. Later ones cover attributes, stored by name as getters that
 * give text when called, and the typed search down the tree. Locals are destroyed in reverse order
 * of declaration, so a test that needs the parent to die first holds it by unique_ptr.
 */
#include "MetaData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "DataRate.h"
#include "DataSize.h"
#include "Duration.h"
#include "ExpectMessage.h"
#include "TreeNode.h"

namespace {

using API::MetaData;
using pvtest::OtherNode;
using pvtest::TreeNode;

// Dereferences each entry, so the list must hold no null; tests that list a null child compare
// pointers instead.
std::vector<std::string> Names(const std::vector<MetaData*>& nodes)
{
    std::vector<std::string> names;
    for (const MetaData* node : nodes) {
        names.push_back(node->GetMetaDataName());
    }
    return names;
}

// Upcasts the pointers and hands them to the overload above. For a vector of MetaData* the plain
// function wins over the template, so the call does not come back here.
template <class T>
std::vector<std::string> Names(const std::vector<T*>& nodes)
{
    return Names(std::vector<MetaData*>(nodes.begin(), nodes.end()));
}

TEST(MetaData, ChildrenRegisterInConstructionOrder)
{
    MetaData root(nullptr, "Root");
    MetaData first(&root, "First");
    MetaData second(&root, "Second");
    EXPECT_EQ(root.GetMetaDataParent(), nullptr);
    EXPECT_EQ(first.GetMetaDataParent(), &root);
    EXPECT_EQ(Names(root.GetMetaDataChildren()), (std::vector<std::string>{"First", "Second"}));
}

TEST(MetaData, SecondRegistrationOfAChildIsRefused)
{
    MetaData root(nullptr, "Root");
    MetaData child(&root, "Child");
    // The constructor has already listed the child, so this direct registration is the second one.
    pvtest::ExpectThrowMessage<std::runtime_error>([&] { root.RegisterChild(&child); },
                                                   "RegisterChild: object already registered.");
    EXPECT_EQ(root.GetMetaDataChildren(), std::vector<MetaData*>{&child});
}

TEST(MetaData, DyingChildLeavesItsParentsListKeepingTheOrder)
{
    MetaData root(nullptr, "Root");
    MetaData first(&root, "First");
    // Held by pointer so that it can die between its two siblings while they and the root live on.
    auto middle = std::make_unique<MetaData>(&root, "Middle");
    MetaData last(&root, "Last");
    middle.reset();
    EXPECT_EQ(Names(root.GetMetaDataChildren()), (std::vector<std::string>{"First", "Last"}));

    MetaData stranger(nullptr, "Stranger");
    // Taking off a node that was never listed must change nothing.
    root.UnregisterChild(&stranger);
    EXPECT_EQ(Names(root.GetMetaDataChildren()), (std::vector<std::string>{"First", "Last"}));

    // A sample that keeps its parent but is not listed below it.
    MetaData sample(&root, "Sample");
    root.UnregisterChild(&sample);
    EXPECT_EQ(sample.GetMetaDataParent(), &root);
    EXPECT_EQ(Names(root.GetMetaDataChildren()), (std::vector<std::string>{"First", "Last"}));
}

// Compares the child list after each removal with a plain vector changed by the same steps. The
// ascending, descending and shuffled orders make removals hit the front, the back and the middle
// of the list.
TEST(MetaData, RemovalsInAnyOrderKeepTheOthersInRegistrationOrder)
{
    constexpr std::size_t kCount = 30;
    std::vector<std::size_t> creation(kCount);
    for (std::size_t i = 0; i < kCount; ++i) {
        creation[i] = i;
    }
    std::vector<std::size_t> shuffled = creation;
    // The fixed seed makes the shuffled order the same in each run of a build, so a failure can be
    // repeated.
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    const std::vector<std::vector<std::size_t>> orders = {
        creation, std::vector<std::size_t>(creation.rbegin(), creation.rend()), shuffled};
    for (const std::vector<std::size_t>& order : orders) {
        // Both parents are declared before the nodes, so at the end of each pass the nodes die
        // first.
        MetaData root(nullptr, "Root");
        MetaData elsewhere(nullptr, "Elsewhere");
        // Every third node is listed by a direct registration, its parent another node; a null
        // entry stays listed first throughout.
        root.RegisterChild(nullptr);
        std::vector<std::unique_ptr<MetaData>> nodes;
        // The expected list, starting with the null entry registered above.
        std::vector<MetaData*> left{nullptr};
        for (std::size_t i = 0; i < kCount; ++i) {
            // For i = 2, 5, ..., 29 the constructor lists the node under elsewhere, and only the
            // direct call puts it under root as well.
            const bool foreign = i % 3 == 2;
            nodes.push_back(std::make_unique<MetaData>(foreign ? &elsewhere : &root, std::to_string(i)));
            if (foreign) {
                root.RegisterChild(nodes.back().get());
            }
            left.push_back(nodes.back().get());
        }
        for (std::size_t index : order) {
            MetaData* node = nodes[index].get();
            left.erase(std::find(left.begin(), left.end(), node));
            // Foreign nodes are unlisted by hand instead of destroyed, because their parent is
            // elsewhere and not root. The ten nodes 0, 4, 6, 10, 12, 16, 18, 22, 24 and 28 die
            // here; the other twenty stay alive.
            if (index % 3 != 2 && index % 2 == 0) {
                nodes[index].reset();  // dies, leaving its parent's list
            } else {
                root.UnregisterChild(node);
                // The repeated call finds nothing to remove and must leave the list as it is.
                root.UnregisterChild(node);
            }
            // An ASSERT, because the later comparisons build on this list and would only repeat
            // the first mismatch.
            ASSERT_EQ(root.GetMetaDataChildren(), left);
        }
        // What is left alive comes back at the end, in the order of its new registration.
        std::vector<MetaData*> back{nullptr};
        // Walking backwards makes the new order differ from the order of construction: after the
        // null come 29, 27, 26, 25 and so on.
        for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
            if (*node) {
                root.RegisterChild(node->get());
                back.push_back(node->get());
            }
        }
        EXPECT_EQ(root.GetMetaDataChildren(), back);
        // Every other one leaves again.
        std::vector<MetaData*> kept{nullptr};
        // Starts at 1 to leave the null entry in place. Node 29 leaves, 27 stays, 26 leaves, and
        // so on, so 11 of the 21 entries are kept.
        for (std::size_t i = 1; i < back.size(); ++i) {
            if (i % 2 == 1) {
                root.UnregisterChild(back[i]);
            } else {
                kept.push_back(back[i]);
            }
        }
        EXPECT_EQ(root.GetMetaDataChildren(), kept);
        // The null entry is unregistered here like a node. The loop also takes the remaining
        // foreign nodes off root's list before they are destroyed.
        for (MetaData* node : kept) {
            root.UnregisterChild(node);
        }
        EXPECT_TRUE(root.GetMetaDataChildren().empty());
    }
}

TEST(MetaData, ChildOutlivingItsParentLosesTheParent)
{
    auto root = std::make_unique<MetaData>(nullptr, "Root");
    MetaData child(root.get(), "Child");
    // The child is still alive here, so its link has to be cut now; otherwise it would point at a
    // destroyed node.
    root.reset();
    EXPECT_EQ(child.GetMetaDataParent(), nullptr);
}

TEST(MetaData, ChildTakenOffItsParentsListLosesTheParentWhenTheParentDiesFirst)
{
    // A history's sample is taken off the list as it is built. Of three such children, one dies
    // and one is listed again before the parent dies: the parent's death cuts the links of the
    // two left.
    auto root = std::make_unique<MetaData>(nullptr, "Root");
    MetaData kept(root.get(), "Kept");
    auto gone = std::make_unique<MetaData>(root.get(), "Gone");
    MetaData back(root.get(), "Back");
    // After this loop root lists nobody, while the three nodes still have it as their parent.
    for (MetaData* node : {&kept, gone.get(), &back}) {
        root->UnregisterChild(node);
    }
    // Dies unlisted while its parent lives. The parent has to forget it too, or cutting the links
    // later would reach a destroyed node.
    gone.reset();
    // Back is now listed again on top of its parent link, so the parent's death meets one listed
    // and one unlisted child.
    root->RegisterChild(&back);
    EXPECT_EQ(Names(root->GetMetaDataChildren()), std::vector<std::string>{"Back"});
    EXPECT_EQ(kept.GetMetaDataParent(), root.get());
    root.reset();
    EXPECT_EQ(kept.GetMetaDataParent(), nullptr);
    EXPECT_EQ(back.GetMetaDataParent(), nullptr);
}

TEST(MetaData, EveryWayOfListingRefusesOnlyWhatIsListedAtThatMoment)
{
    // Each step: the node a registration goes to, the child, whether it is refused.
    MetaData root(nullptr, "Root");
    MetaData other(nullptr, "Other");
    MetaData first(&root, "First");
    MetaData sample(&root, "Sample");
    MetaData stranger(nullptr, "Stranger");
    root.UnregisterChild(&sample);
    // The steps run in this order and build on each other: whether a registration is refused
    // depends on the lists the earlier steps left behind.
    const struct {
        MetaData* node;
        MetaData* child;
        bool refused;
    } steps[] = {
        {&root, &first, true},      // listed by its own parent
        {&root, &sample, false},    // its parent took it off the list: it comes back, at the end
        {&root, &sample, true},
        {&other, &first, false},    // another node may list a child once
        {&other, &first, true},
        {&root, &stranger, false},  // a node without parent
        {&root, &stranger, true},
        {&root, nullptr, false},
        {&root, nullptr, true},
    };
    std::vector<MetaData*> listed = root.GetMetaDataChildren();
    for (const auto& step : steps) {
        // A copy, so it still holds the old list after the registration and shows that a refused
        // one changed nothing.
        const std::vector<MetaData*> before = step.node->GetMetaDataChildren();
        if (step.refused) {
            pvtest::ExpectThrowMessage<std::runtime_error>([&] { step.node->RegisterChild(step.child); },
                                                           "RegisterChild: object already registered.");
            EXPECT_EQ(step.node->GetMetaDataChildren(), before);
        } else {
            step.node->RegisterChild(step.child);
            std::vector<MetaData*> expected = before;
            expected.push_back(step.child);
            EXPECT_EQ(step.node->GetMetaDataChildren(), expected);
        }
    }
    // Root began with first alone; the three accepted steps appended sample, stranger and the null
    // entry in turn.
    EXPECT_EQ(root.GetMetaDataChildren(), (std::vector<MetaData*>{&first, &sample, &stranger, nullptr}));
    EXPECT_EQ(other.GetMetaDataChildren(), std::vector<MetaData*>{&first});

    // Unregistering takes each off its own list only, and a second time changes nothing; then
    // each may be registered again.
    for (int round = 0; round < 2; ++round) {
        other.UnregisterChild(&first);
        root.UnregisterChild(&stranger);
        root.UnregisterChild(nullptr);
        root.UnregisterChild(&first);
    }
    EXPECT_EQ(root.GetMetaDataChildren(), std::vector<MetaData*>{&sample});
    EXPECT_TRUE(other.GetMetaDataChildren().empty());
    root.RegisterChild(&stranger);
    root.RegisterChild(&first);
    other.RegisterChild(&first);
    EXPECT_EQ(root.GetMetaDataChildren(), (std::vector<MetaData*>{&sample, &stranger, &first}));
    EXPECT_EQ(first.GetMetaDataParent(), &root);
    // These nodes are destroyed before root and other. Stranger has no parent and other is not the
    // parent of first, so such listings are ended by hand instead of being left to the nodes'
    // destruction.
    other.UnregisterChild(&first);
    root.UnregisterChild(&first);
    root.UnregisterChild(&stranger);
}

TEST(MetaData, ANodeDyingTakesItsParentFromItsOwnChildrenOnly)
{
    MetaData root(nullptr, "Root");
    MetaData child(&root, "Child");
    {
        MetaData other(nullptr, "Other");
        MetaData own(&other, "Own");
        // From here the child is listed by two nodes but has only root as its parent.
        other.RegisterChild(&child);
        auto late = std::make_unique<MetaData>(&other, "Late");
        MetaData* const lateNode = late.get();
        // Children whose parent dies first stay usable: the one of its own loses the parent and
        // no longer counts as listed there, the one it listed for another parent keeps that one.
        std::unique_ptr<MetaData> dying(new MetaData(nullptr, "Dying"));
        MetaData survivor(dying.get(), "Survivor");
        dying->RegisterChild(&child);
        // Dying lists two nodes at this point: survivor, whose parent it is, and child, whose
        // parent is root.
        dying.reset();
        EXPECT_EQ(survivor.GetMetaDataParent(), nullptr);
        EXPECT_EQ(child.GetMetaDataParent(), &root);
        EXPECT_EQ(root.GetMetaDataChildren(), std::vector<MetaData*>{&child});
        root.RegisterChild(&survivor);
        EXPECT_EQ(root.GetMetaDataChildren(), (std::vector<MetaData*>{&child, &survivor}));
        // Survivor has no parent any more and dies at the end of this scope, before root, so it is
        // unlisted by hand.
        root.UnregisterChild(&survivor);
        EXPECT_EQ(other.GetMetaDataChildren(), (std::vector<MetaData*>{&own, &child, lateNode}));
        late.reset();
        // Other dies at the end of this scope, and child outlives it.
        other.UnregisterChild(&child);
    }
    // The child leaves its parent's list when it dies, as before.
    EXPECT_EQ(root.GetMetaDataChildren(), std::vector<MetaData*>{&child});
}

TEST(MetaData, AttributeGettersKeepByteOrderAndTheLastRegistration)
{
    MetaData node(nullptr, "Node");
    node.RegisterAttribute("alpha", [] { return 1; });
    node.RegisterAttribute("Zeta", [] { return 2; });
    node.RegisterAttribute("Alpha", [] { return 3; });
    // Replaces the getter registered above, even though this one returns a string and not an int;
    // four registrations therefore leave three names.
    node.RegisterAttribute("Zeta", [] { return std::string("second"); });
    std::vector<std::string> names;
    for (const auto& getter : node.GetAttributeGetters()) {
        names.push_back(getter.first);
    }
    // Byte order puts capitals before small letters, so "Zeta" comes before "alpha".
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Zeta", "alpha"}));
    EXPECT_EQ(node.GetAttributeGetters().at("Zeta")(), "second");

    node.UnregisterAttribute("Alpha");
    // Removing an unknown name is no error; Zeta and alpha remain.
    node.UnregisterAttribute("missing");
    EXPECT_EQ(node.GetAttributeGetters().size(), 2u);
}

// An enum of the test's own, whose text can come only from its stream operator.
enum class Colour { Red, Green };
std::ostream& operator<<(std::ostream& out, Colour colour)
{
    return out << (colour == Colour::Red ? "Red" : "Green");
}

// Calls the conversion directly with a tag for the deduced type. A string literal would deduce an
// array type, which is why the table below names const char* explicitly.
template <class T>
std::string Text(const T& value)
{
    return MetaData::ToStringImpl(value, MetaData::Identity<T>());
}

// Some rows can be worked out by hand: 1536 / 1024 gives 1.50 KiB, 1500 ns gives 1.50us, and 100
// bytes in 1000000000 ns, one second, give 100.00 B/s. Doubles keep six significant digits. A null
// char pointer gives empty text, and an empty list element keeps its separators.
TEST(MetaData, ValuesConvertToText)
{
    const char* const noText = nullptr;
    const struct
    {
        std::string actual;
        std::string expected;
    } cases[] = {
        {Text(std::string("as is")), "as is"},
        {Text<const char*>("chars"), "chars"},
        {Text(noText), ""},
        {Text(true), "1"},
        {Text(false), "0"},
        {Text(-42), "-42"},
        {Text(42u), "42"},
        {Text(4294967296ul), "4294967296"},
        {Text(-9000000000ll), "-9000000000"},
        {Text(0.1), "0.1"},
        {Text(1234567.0), "1.23457e+06"},
        {Text(Colour::Green), "Green"},
        {Text(API::DataSize(1536)), "1.50 KiB"},
        {Text(API::Duration(1500)), "1.50us"},
        {Text(API::DataRate(API::DataSize(100), API::Duration(1000000000))), "100.00 B/s"},
        {Text(std::vector<long long>{1, 2, 3}), "1, 2, 3"},
        {Text(std::vector<std::string>{"a", "", "c"}), "a, , c"},
        {Text(std::vector<long long>{}), ""},
    };
    for (const auto& conversion : cases) {
        EXPECT_EQ(conversion.actual, conversion.expected);
    }
}

// Supplies getters with different signatures: results by value, by const reference and by const
// value, a list, one with a side effect and one that is noexcept.
class Measured : public TreeNode
{
public:
    using TreeNode::TreeNode;

    int Count() const { return 7; }
    const std::string& Unit() const { return mUnit; }
    bool Flag() const { return true; }
    const std::string Title() const { return "Measured frames"; }
    std::vector<long long> Samples() const { return {4, 5}; }
    int Calls() const { return ++mCalls; }
    // Since C++17 noexcept is part of a function's type, so registration has to accept this member
    // pointer as well.
    long long Total() const noexcept { return 9000000000LL; }

private:
    std::string mUnit = "frames";
    // Mutable so that the const getter can count its own calls.
    mutable int mCalls = 0;
};

TEST(MetaData, MemberGettersRunOnEveryRequestAndCheckTheClass)
{
    Measured node(nullptr, "Measured");
    node.RegisterAttribute("Count", &Measured::Count);
    node.RegisterAttribute("Unit", &Measured::Unit);
    node.RegisterAttribute("Flag", &Measured::Flag);
    node.RegisterAttribute("Samples", &Measured::Samples);
    node.RegisterAttribute("Title", &Measured::Title);
    node.RegisterAttribute("Calls", &Measured::Calls);
    node.RegisterAttribute("Total", &Measured::Total);
    const auto& getters = node.GetAttributeGetters();
    EXPECT_EQ(getters.at("Count")(), "7");
    EXPECT_EQ(getters.at("Unit")(), "frames");
    EXPECT_EQ(getters.at("Flag")(), "1");
    EXPECT_EQ(getters.at("Samples")(), "4, 5");
    EXPECT_EQ(getters.at("Title")(), "Measured frames");
    // Asked twice in a row: 1 and then 2 show that the getter runs each time and no earlier text
    // is reused.
    EXPECT_EQ(getters.at("Calls")(), "1");
    EXPECT_EQ(getters.at("Calls")(), "2");
    EXPECT_EQ(getters.at("Total")(), "9000000000");

    // A getter of a class the node does not belong to.
    TreeNode plain(nullptr, "Plain");
    // Registration accepts the foreign member; the node's class is checked only when the getter is
    // called.
    plain.RegisterAttribute("Count", &Measured::Count);
    EXPECT_THROW(plain.GetAttributeGetters().at("Count")(), std::bad_cast);
}

// The tree is Root with Group and Second below it, and below Group the chain Outer, Inner, Deep.
TEST(MetaData, ChildrenByTypeStopAtTheFirstMatchOnEachPath)
{
    TreeNode root(nullptr, "Root");
    OtherNode group(&root, "Group");
    TreeNode outer(&group, "Outer");
    TreeNode inner(&outer, "Inner");
    TreeNode second(&root, "Second");
    OtherNode deep(&inner, "Deep");

    // The search passes through Group, which does not match, and stops at Outer, so Inner is not
    // reported.
    EXPECT_EQ(Names(root.GetChildrenByType<TreeNode>()), (std::vector<std::string>{"Outer", "Second"}));
    EXPECT_EQ(Names(root.GetChildrenByType<OtherNode>()), (std::vector<std::string>{"Group"}));
    // The start node is not a candidate itself; Inner does not match and is passed through to
    // reach Deep.
    EXPECT_EQ(Names(outer.GetChildrenByType<OtherNode>()), (std::vector<std::string>{"Deep"}));
    EXPECT_TRUE(inner.GetChildrenByType<TreeNode>().empty());

    // A rejected match still hides what lies below it.
    std::vector<TreeNode*> found;
    // Outer matches by type and is turned down by the predicate, yet the search does not go on to
    // Inner, whose label would have passed.
    root.GetChildrenByType(found, [](TreeNode* node) { return node->Label() != "Outer"; });
    EXPECT_EQ(Names(found), (std::vector<std::string>{"Second"}));
}

}  // namespace
