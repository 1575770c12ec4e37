#include "WithBackReference.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "CaptureRawPacket.h"
#include "CaptureResultSnapshot.h"
#include "Engagement.h"
#include "ExpectMessage.h"
#include "HubSetup.h"
#include "PacketvaneInterface.h"
#include "PacketvanePort.h"
#include "ScenarioWait.h"
#include "TrafficServerSetup.h"
#include "WaitInterruption.h"
#include "WirelessEndpoint.h"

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

TEST(WithBackReference, ObjectsDestroyedOnEveryThreadAreCounted)
{
    const std::uint64_t before = API::WithBackReference::DestroyedInProcess();
    {
        API::WithBackReference here;
    }
    std::thread([] { API::WithBackReference there; }).join();
    EXPECT_EQ(before + 2, API::WithBackReference::DestroyedInProcess());
}

// A wait's check like the Python module's, whose signal handler sleeps and so lets another
// thread run: once armed, the check hands a removal to a second thread and waits until that
// thread is done, then ends the wait, reporting the objects gone, when an object that the waiting
// call uses was destroyed meanwhile (Engagement::Watch).
namespace RemovedElsewhere {

using Korvanta::RPC::WaitInterruption;

std::mutex mutex;
std::condition_variable changed;
bool armed = false;       // the next check hands the removal over
bool handedOver = false;  // a check waits for the removal
bool removed = false;     // the removal is done
bool callEnded = false;

bool Check() noexcept
{
    const API::Detail::Engagement::Watch watch;
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (armed && !handedOver) {
            handedOver = true;
            changed.notify_all();
            changed.wait_for(lock, std::chrono::seconds(30), [] { return removed; });
        }
    }
    if (!watch.ObjectsGone())
        return false;
    WaitInterruption::ReportObjectsGone();
    return true;
}

enum class Outcome { Returned, Interrupted, ObjectsGone };

/// Runs `call` with Check installed; once the fake server has logged `requests` requests, the
/// next check lets a second thread run `remove`. How the call ended; `removed` tells whether the
/// removal ran. Exceptions other than WaitInterruption::Interrupted pass.
Outcome CallWhileAnotherThreadRemoves(pvtest::FakeServer& fake, std::size_t requests, const std::function<void()>& call,
                                      const std::function<void()>& remove)
{
    armed = handedOver = removed = callEnded = false;
    std::thread remover([&] {
        try {
            fake.waitLog(requests);
        } catch (const std::exception&) {
            return;  // the call fails on its own
        }
        std::unique_lock<std::mutex> lock(mutex);
        armed = true;
        if (!changed.wait_for(lock, std::chrono::seconds(30), [] { return handedOver || callEnded; }) || callEnded)
            return;
        lock.unlock();
        remove();
        lock.lock();
        removed = true;
        changed.notify_all();
    });
    struct Ending {
        std::thread& remover;
        ~Ending()
        {
            WaitInterruption::Install(nullptr);
            {
                std::lock_guard<std::mutex> lock(mutex);
                callEnded = true;
            }
            changed.notify_all();
            remover.join();
        }
    } ending{remover};
    WaitInterruption::Install(&Check);
    try {
        call();
        return Outcome::Returned;
    } catch (const WaitInterruption::Interrupted& interrupted) {
        return interrupted.ObjectsGone() ? Outcome::ObjectsGone : Outcome::Interrupted;
    }
}

/// A capture's status reply counting `packets` frames.
std::string CaptureStatus(long long packets)
{
    return "L[I32[100,110,120,130,140],I64[" + std::to_string(packets) + "," + std::to_string(packets * 60) +
           ",0,1000000000,2]]";
}

} // namespace RemovedElsewhere

// The sanitizer tree reports any touch of the removed objects by the call on its way out.
TEST(WithBackReference, AWaitEndsWhenAnotherThreadRemovesTheHubOfAHeldPrepareDuringItsCheck)
{
    using namespace RemovedElsewhere;
    struct WaitLimit {
        WaitLimit() { API::Detail::ScenarioWaitOverride() = std::chrono::minutes(10); }
        ~WaitLimit() { API::Detail::ScenarioWaitOverride().reset(); }
    } limit;
    pvtest::ConnectedHub connected;
    API::WirelessEndpoint* endpoint = connected.hub->DeviceGet("removed");
    connected.fake.defer("MobileDevice.Prepare");
    const std::size_t logged = connected.fake.log().size();
    EXPECT_EQ(Outcome::ObjectsGone,
              CallWhileAnotherThreadRemoves(
                  connected.fake, logged + 1, [endpoint] { endpoint->Prepare(); },
                  [&connected] { API::Packetvane::InstanceGet()->TrystwellRemove(*connected.hub); }));
    EXPECT_TRUE(removed);
    connected.hub = nullptr;
    EXPECT_TRUE(API::Packetvane::InstanceGet()->TrystwellGet().empty());
}

TEST(WithBackReference, AWaitEndsWhenAnotherThreadRemovesTheCaptureItDownloadsDuringItsCheck)
{
    using namespace RemovedElsewhere;
    pvtest::ConnectedServer connected(pvtest::TwoTrunksAndNonTrunk());
    API::PacketvanePort* port = connected.server->InterfaceGetByName("nontrunk-1")->PortCreate();
    API::CaptureRawPacket* capture = port->RxCaptureBasicAdd();
    // The server counts a thousand million frames and hands them out at once.
    connected.fake.reply("Capture.GetStatus", CaptureStatus(1000000000));
    const std::size_t logged = connected.fake.log().size();
    EXPECT_EQ(Outcome::ObjectsGone,
              CallWhileAnotherThreadRemoves(
                  connected.fake, logged + 2, [capture] { capture->ResultGet(); },
                  [port, capture] { port->RxCaptureBasicRemove(*capture); }));
    EXPECT_TRUE(removed);
    EXPECT_TRUE(port->RxCaptureBasicGet().empty());
    EXPECT_EQ(1700000000000000000, connected.server->TimestampGet());  // the connection stays usable
}

}  // namespace
