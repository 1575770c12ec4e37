#include "WithBackReference.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "ExpectMessage.h"

namespace {

using Party = API::WithBackReference::AbstractBackReference;

class RecordingParty : public Party
{
public:
    void OnObjectDestroyed(API::WithBackReference* object) override
    {
        notified.push_back(object);
        if (detachOnNotify) {
            object->SetBackReference(nullptr);
        }
        if (throwOnNotify) {
            throw std::runtime_error("party failed");
        }
    }

    std::vector<API::WithBackReference*> notified;
    bool detachOnNotify = false;
    bool throwOnNotify = false;
};

void ExpectNoParty(const API::WithBackReference& object)
{
    EXPECT_FALSE(object.HasBackReference());
    pvtest::ExpectThrowMessage<std::logic_error>([&] { object.GetAbstractBackReference(); },
                                                 "Proxy Subject is null.");
}

TEST(WithBackReference, StartsWithoutParty)
{
    API::WithBackReference object;
    ExpectNoParty(object);
}

TEST(WithBackReference, DestructionNotifiesThePartyOnceWithTheObject)
{
    RecordingParty party;
    auto object = std::make_unique<API::WithBackReference>();
    object->SetBackReference(&party);
    object->SetBackReference(&party);  // attaching the same party again keeps one link
    EXPECT_TRUE(object->HasBackReference());
    EXPECT_EQ(object->GetAbstractBackReference(), &party);

    API::WithBackReference* const address = object.get();
    object.reset();
    ASSERT_EQ(party.notified.size(), 1u);
    EXPECT_EQ(party.notified[0], address);
}

TEST(WithBackReference, AttachingAnotherPartyMovesTheLink)
{
    RecordingParty first;
    RecordingParty second;
    {
        API::WithBackReference object;
        object.SetBackReference(&first);
        object.SetBackReference(&second);
        EXPECT_EQ(object.GetAbstractBackReference(), &second);
    }
    EXPECT_TRUE(first.notified.empty());
    EXPECT_EQ(second.notified.size(), 1u);
}

TEST(WithBackReference, NullDetaches)
{
    RecordingParty party;
    {
        API::WithBackReference object;
        object.SetBackReference(&party);
        object.SetBackReference(nullptr);
        ExpectNoParty(object);
    }
    EXPECT_TRUE(party.notified.empty());
}

TEST(WithBackReference, PartyThatDiesFirstIsForgotten)
{
    API::WithBackReference object;
    {
        RecordingParty party;
        object.SetBackReference(&party);
    }
    ExpectNoParty(object);
}

TEST(WithBackReference, PartyMayDetachOrFailDuringTheNotification)
{
    RecordingParty detaching;
    detaching.detachOnNotify = true;
    RecordingParty failing;
    failing.throwOnNotify = true;
    {
        API::WithBackReference first;
        first.SetBackReference(&detaching);
        API::WithBackReference second;
        second.SetBackReference(&failing);
    }
    EXPECT_EQ(detaching.notified.size(), 1u);
    EXPECT_EQ(failing.notified.size(), 1u);
}

}  // namespace
