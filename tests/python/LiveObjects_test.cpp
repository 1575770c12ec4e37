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

constexpr LiveObjects::Identity kNone = LiveObjects::NoIdentity;

TEST(LiveObjects, IdentitiesAreNeverReusedAlsoAtTheAddressOfADestroyedObject)
{
    static Slot slot;
    Object* object = slot.Make();
    const LiveObjects::Identity first = PythonBinding::FollowResult(object);
    EXPECT_NE(kNone, first);
    EXPECT_TRUE(FollowedByModule(*object));
    EXPECT_EQ(first, LiveObjects::Instance().Follow(object));  // followed once
    EXPECT_EQ(ArgumentState::Usable, CheckArgument(object, first).state);
    EXPECT_EQ(ArgumentState::Usable, CheckArgument(object, kNone).state);
    slot.Destroy();
    EXPECT_EQ(kNone, LiveObjects::Instance().IdentityOf(object));
    EXPECT_EQ(ArgumentState::Destroyed, CheckArgument(object, first).state);
    EXPECT_EQ(ArgumentState::Destroyed, CheckArgument(object, kNone).state);

    // A new object at that address has an identity of its own; a handle of the old one stays
    // refused.
    Object* again = slot.Make();
    ASSERT_EQ(object, again);
    const LiveObjects::Identity second = PythonBinding::FollowResult(again);
    EXPECT_NE(kNone, second);
    EXPECT_NE(first, second);
    EXPECT_EQ(ArgumentState::Destroyed, CheckArgument(again, first).state);
    EXPECT_EQ(ArgumentState::Usable, CheckArgument(again, second).state);
    slot.Destroy();
}

TEST(LiveObjects, TheDeathsOfFollowedObjectsAreCounted)
{
    static Slot followed;
    static Slot unfollowed;
    const std::uint64_t before = LiveObjects::Deaths();
    PythonBinding::FollowResult(followed.Make());
    unfollowed.Make();
    unfollowed.Destroy();  // never handed out: its death changes nothing a handle recorded
    EXPECT_EQ(before, LiveObjects::Deaths());
    followed.Destroy();
    EXPECT_EQ(before + 1, LiveObjects::Deaths());
}

TEST(LiveObjects, ElementsCarryTheIdentityOfTheObjectAliveAtTheirAddress)
{
    static Object first;
    static Slot slot;
    Object* second = slot.Make();
    std::vector<Object*> objects = {&first, second};
    PythonBinding::FollowElements(&objects);
    EXPECT_TRUE(FollowedByModule(first));
    EXPECT_TRUE(FollowedByModule(*second));
    const LiveObjects::Identity read = PythonBinding::ElementIdentity(second);
    EXPECT_EQ(LiveObjects::Instance().IdentityOf(second), read);

    // Read after its object died, an element records an identity no object has.
    slot.Destroy();
    const LiveObjects::Identity gone = PythonBinding::ElementIdentity(second);
    EXPECT_EQ(LiveObjects::GoneIdentity, gone);
    Object* again = slot.Make();
    PythonBinding::FollowResult(again);
    EXPECT_EQ(ArgumentState::Destroyed, CheckArgument(again, gone).state);
    EXPECT_EQ(ArgumentState::Destroyed, CheckArgument(again, read).state);
    EXPECT_EQ(kNone, PythonBinding::ElementIdentity(static_cast<Object*>(nullptr)));
    std::string text;
    EXPECT_EQ(kNone, PythonBinding::ElementIdentity(&text));
    slot.Destroy();
}

TEST(LiveObjects, AnotherPartysObjectIsNotTakenOverAndNotPassed)
{
    OtherParty party;
    static Slot slot;
    Object* object = slot.Make();
    object->SetBackReference(&party);
    EXPECT_EQ(kNone, PythonBinding::FollowResult(object));
    EXPECT_EQ(&party, object->GetAbstractBackReference());
    // The module would not learn of its end: it is never passed to the library.
    EXPECT_EQ(ArgumentState::Destroyed, CheckArgument(object, kNone).state);
    slot.Destroy();
    EXPECT_EQ(1, party.notified);
}

TEST(LiveObjects, OtherArgumentsAndNullAlwaysPass)
{
    std::string text = "x";
    EXPECT_EQ(ArgumentState::Usable, CheckArgument(&text, kNone).state);
    EXPECT_EQ(ArgumentState::Usable, CheckArgument(static_cast<Object*>(nullptr), 7).state);
    std::vector<Object*> empty;
    EXPECT_EQ(ArgumentState::Usable, CheckElements(&empty).state);
    EXPECT_EQ(kNone, PythonBinding::FollowResult(&text));
}

TEST(LiveObjects, VectorsOfObjectsNameTheFirstEmptyOrDestroyedElement)
{
    static Object first;
    PythonBinding::FollowResult(&first);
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
}

/// Two classes whose back reference stands at the same place, as for the library's objects: one
/// may be built where the other was.
struct Kept : API::WithBackReference
{
    int kept = 0;
};
struct Successor : API::WithBackReference
{
    int successor = 0;
};

/// Storage for one object of either class, used as the library reuses memory.
union SharedSlot
{
    SharedSlot() {}
    ~SharedSlot() {}
    Kept kept;
    Successor successor;
};

TEST(LiveObjects, AnObjectOfAnotherClassAtTheAddressDoesNotPassForTheElement)
{
    static SharedSlot slot;
    Kept* element = new (&slot.kept) Kept();
    const LiveObjects::Identity elementIdentity = PythonBinding::FollowResult(element);
    std::vector<Kept*> elements = {element};
    EXPECT_EQ(ArgumentState::Usable, CheckElements(&elements).state);
    element->~Kept();

    Successor* successor = new (&slot.successor) Successor();
    ASSERT_EQ(static_cast<API::WithBackReference*>(element), static_cast<API::WithBackReference*>(successor));
    PythonBinding::FollowResult(successor);
    const auto check = CheckElements(&elements);
    EXPECT_EQ(ArgumentState::DestroyedElement, check.state);
    EXPECT_EQ(0u, check.element);
    EXPECT_EQ(LiveObjects::GoneIdentity, PythonBinding::ElementIdentity(element));
    EXPECT_EQ(ArgumentState::Destroyed, CheckArgument(element, kNone).state);
    EXPECT_EQ(ArgumentState::Destroyed, CheckArgument(element, elementIdentity).state);
    successor->~Successor();

    // A successor of the same class cannot be told from the element: a vector holds addresses.
    Kept* again = new (&slot.kept) Kept();
    PythonBinding::FollowResult(again);
    EXPECT_EQ(ArgumentState::Usable, CheckElements(&elements).state);
    again->~Kept();
}

/// A base class and two classes derived from it, as a list of results holds results of every kind.
struct Result : API::WithBackReference
{
};
struct PortResult : Result
{
    int port = 0;
};
struct CaptureResult : Result
{
    long capture = 0;
};

/// Storage for one result of either class.
union ResultSlot
{
    ResultSlot() {}
    ~ResultSlot() {}
    PortResult port;
    CaptureResult capture;
};

TEST(LiveObjects, AnElementOfABaseClassStandsForAnObjectOfAnyDerivedClassAtItsAddress)
{
    static ResultSlot slot;
    PortResult* port = new (&slot.port) PortResult();
    PythonBinding::FollowResult(port);
    std::vector<Result*> results = {port};
    EXPECT_EQ(ArgumentState::Usable, CheckElements(&results).state);
    port->~PortResult();
    EXPECT_EQ(ArgumentState::DestroyedElement, CheckElements(&results).state);

    // A vector holds addresses: the capture's result built there passes for the element.
    CaptureResult* capture = new (&slot.capture) CaptureResult();
    ASSERT_EQ(static_cast<Result*>(capture), results[0]);
    const LiveObjects::Identity identity = PythonBinding::FollowResult(capture);
    EXPECT_EQ(ArgumentState::Usable, CheckElements(&results).state);
    EXPECT_EQ(identity, PythonBinding::ElementIdentity(results[0]));
    capture->~CaptureResult();
    EXPECT_EQ(ArgumentState::DestroyedElement, CheckElements(&results).state);
}

/// A node of the object tree.
struct Node : API::AbstractObject
{
    using AbstractObject::AbstractObject;
    bool Initialize() override { return AbstractObject::Initialize(); }
    bool Finalize() override { return AbstractObject::Finalize(); }
};

TEST(LiveObjects, OnlyTheLivingObjectOfTheHandleOutsideTheTreeMayBeDestroyedThroughIt)
{
    std::string text;
    EXPECT_TRUE(PythonBinding::MayDestroy(&text, kNone));
    static Node root(nullptr, "Root");
    static Node child(root, "Child");
    const LiveObjects::Identity rootIdentity = PythonBinding::FollowResult(&root);
    const LiveObjects::Identity childIdentity = PythonBinding::FollowResult(&child);
    EXPECT_TRUE(PythonBinding::MayDestroy(&root, rootIdentity));
    EXPECT_FALSE(PythonBinding::MayDestroy(&root, rootIdentity + 1000));
    EXPECT_FALSE(PythonBinding::MayDestroy(&child, childIdentity));
    static Slot slot;
    Object* gone = slot.Make();
    const LiveObjects::Identity goneIdentity = PythonBinding::FollowResult(gone);
    slot.Destroy();
    EXPECT_FALSE(PythonBinding::MayDestroy(gone, goneIdentity));
}

} // namespace
