#include "LiveObjects.h"

#include "AbstractObject.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

namespace {

using PythonBinding::ArgumentState;
using PythonBinding::CheckArgument;
using PythonBinding::CheckElements;
using PythonBinding::LiveObjects;

/// The smallest object with a back reference.
struct Object : API::WithBackReference
{
};

/// Storage in which an Object is built and destroyed, so that its address stays valid memory
/// (and can be reused) after the object is gone. Each test uses storage of its own (static, so
/// that no address is shared with another test).
class Slot
{
public:
    Object* Make() { return new (mBytes) Object(); }
    void Destroy() { Address()->~Object(); }
    Object* Address() { return std::launder(reinterpret_cast<Object*>(mBytes)); }

private:
    alignas(Object) unsigned char mBytes[sizeof(Object)];
};

/// An outside party other than the module's.
struct OtherParty : API::WithBackReference::AbstractBackReference
{
    void OnObjectDestroyed(API::WithBackReference*) override { ++notified; }
    int notified = 0;
};

bool FollowedByModule(Object& object)
{
    return object.HasBackReference() && object.GetAbstractBackReference() == &LiveObjects::Instance();
}

TEST(LiveObjects, ObjectsAreFollowedWhenTheyPassAndRefusedOnceDestroyed)
{
    static Slot slot;
    Object* object = slot.Make();
    EXPECT_EQ(ArgumentState::Usable, CheckArgument(object).state);
    EXPECT_TRUE(FollowedByModule(*object));
    slot.Destroy();
    EXPECT_TRUE(LiveObjects::Instance().IsDestroyed(object));
    EXPECT_EQ(ArgumentState::Destroyed, CheckArgument(object).state);
    // A new object at that address, handed out by the library, is usable again.
    Object* again = slot.Make();
    PythonBinding::FollowResult(again);
    EXPECT_EQ(ArgumentState::Usable, CheckArgument(again).state);
    EXPECT_TRUE(FollowedByModule(*again));
    slot.Destroy();
}

TEST(LiveObjects, ElementsOfReturnedVectorsAreFollowed)
{
    static Object first;
    static Object second;
    std::vector<Object*> objects = {&first, &second};
    PythonBinding::FollowElements(&objects);
    EXPECT_TRUE(FollowedByModule(first));
    EXPECT_TRUE(FollowedByModule(second));
}

TEST(LiveObjects, AnotherPartysObjectIsNotTakenOverAndCountsAsAlive)
{
    OtherParty party;
    static Slot slot;
    Object* object = slot.Make();
    object->SetBackReference(&party);
    EXPECT_EQ(ArgumentState::Usable, CheckArgument(object).state);
    EXPECT_EQ(&party, object->GetAbstractBackReference());
    slot.Destroy();
    EXPECT_EQ(1, party.notified);
    EXPECT_FALSE(LiveObjects::Instance().IsDestroyed(slot.Address()));
}

TEST(LiveObjects, OtherArgumentsAndNullAlwaysPass)
{
    std::string text = "x";
    EXPECT_EQ(ArgumentState::Usable, CheckArgument(&text).state);
    EXPECT_EQ(ArgumentState::Usable, CheckArgument(static_cast<Object*>(nullptr)).state);
    std::vector<Object*> empty;
    EXPECT_EQ(ArgumentState::Usable, CheckElements(&empty).state);
}

TEST(LiveObjects, VectorsOfObjectsNameTheFirstEmptyOrDestroyedElement)
{
    static Object first;
    static Slot slot;
    Object* gone = slot.Make();
    PythonBinding::FollowResult(gone);
    slot.Destroy();

    std::vector<Object*> withEmpty = {&first, nullptr, gone};
    auto check = CheckElements(&withEmpty);
    EXPECT_EQ(ArgumentState::EmptyElement, check.state);
    EXPECT_EQ(1u, check.element);

    std::vector<Object*> withDestroyed = {&first, gone};
    check = CheckElements(&withDestroyed);
    EXPECT_EQ(ArgumentState::DestroyedElement, check.state);
    EXPECT_EQ(1u, check.element);

    std::vector<const Object*> usable = {&first};
    EXPECT_EQ(ArgumentState::Usable, CheckElements(&usable).state);
    EXPECT_TRUE(FollowedByModule(first));
}

/// A node of the object tree.
struct Node : API::AbstractObject
{
    using AbstractObject::AbstractObject;
    bool Initialize() override { return AbstractObject::Initialize(); }
    bool Finalize() override { return AbstractObject::Finalize(); }
};

TEST(LiveObjects, OnlyLivingObjectsOutsideTheTreeMayBeDestroyedThroughAHandle)
{
    std::string text;
    EXPECT_TRUE(PythonBinding::MayDestroy(&text));
    static Node root(nullptr, "Root");
    static Node child(root, "Child");
    EXPECT_TRUE(PythonBinding::MayDestroy(&root));
    EXPECT_FALSE(PythonBinding::MayDestroy(&child));
    static Slot slot;
    Object* gone = slot.Make();
    PythonBinding::FollowResult(gone);
    slot.Destroy();
    EXPECT_FALSE(PythonBinding::MayDestroy(gone));
}

} // namespace
