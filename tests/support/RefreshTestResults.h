#ifndef PV_TESTS_REFRESHTESTRESULTS_H
#define PV_TESTS_REFRESHTESTRESULTS_H

// Two result classes of the shape of the library's snapshots, for the suites of the bulk refresh:
// a meter fetched by a plain request, a gauge fetched by a bound request with a value of its own.
// Both register their refresh function when built, as every result class does.

#include <memory>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "AbstractObject.h"
#include "AbstractRefreshableResult.h"
#include "BareClient.h"
#include "Client.h"
#include "ClientObject.h"
#include "EchoRequest.h"
#include "FakeServer.h"
#include "OffTreeSender.h"
#include "RefreshFunctions.h"
#include "RefreshableResultImpl.h"

namespace Korvanta {
namespace Communication {

namespace Meter {

struct GetResult : ObjectRequest<long long()> {};

} // namespace Meter
namespace Gauge {

/// The reading of a gauge at a scale of the caller's.
struct GetReading : ObjectRequest<std::string(int)> {};

} // namespace Gauge
} // namespace Communication
} // namespace Korvanta

namespace pvtest {

/// The measured object the results belong to.
class MeasuredObject : public API::AbstractObject {
public:
    MeasuredObject() : AbstractObject(nullptr, "MeasuredObject") {}
    bool Initialize() override { return AbstractObject::Initialize(); }
    bool Finalize() override { return AbstractObject::Finalize(); }
};

class MeterResult : public API::AbstractRefreshableResult,
                    public API::RefreshableResultImpl<MeterResult, Korvanta::Communication::Meter::GetResult>,
                    public Korvanta::RPC::ClientObject<MeterResult> {
public:
    MeterResult(API::AbstractObject& owner, Korvanta::RPC::Client& client, long long id)
        : AbstractRefreshableResult(owner, "MeterResult"), ClientObject<MeterResult>(client, Korvanta::RPC::RemoteId(id))
    {
        API::Detail::RegisterRefreshFunction(typeid(MeterResult), &RefreshObjects);
    }
    bool Initialize() override { return AbstractObject::Initialize(); }
    bool Finalize() override { return AbstractObject::Finalize(); }
    void RefreshImpl() override
    {
        AcceptResult(send<Korvanta::Communication::Meter::GetResult>());
    }

    void AppendToBatch(Batch& batch) { append_to(batch); }
    void AcceptResult(long long reading) { value = reading; }

    long long value = -1;
};

class GaugeResult : public API::AbstractRefreshableResult,
                    public API::RefreshableResultImpl<
                        GaugeResult, Korvanta::Communication::Bound<Korvanta::Communication::Gauge::GetReading>>,
                    public Korvanta::RPC::ClientObject<GaugeResult> {
public:
    GaugeResult(API::AbstractObject& owner, Korvanta::RPC::Client& client, long long id, int scale)
        : AbstractRefreshableResult(owner, "GaugeResult"), ClientObject<GaugeResult>(client, Korvanta::RPC::RemoteId(id)),
          scale(scale)
    {
        API::Detail::RegisterRefreshFunction(typeid(GaugeResult), &RefreshObjects);
    }
    bool Initialize() override { return AbstractObject::Initialize(); }
    bool Finalize() override { return AbstractObject::Finalize(); }
    void RefreshImpl() override
    {
        AcceptResult(send<Korvanta::Communication::Gauge::GetReading>(scale));
    }

    void AppendToBatch(Batch& batch) { append_to(batch, scale); }
    void AcceptResult(const std::string& reading) { value = reading; }

    int scale;
    std::string value = "none";
};

/// A fake server that lists the results' single commands, and their batch commands when asked,
/// and a client connected to it.
class ResultServer {
public:
    explicit ResultServer(bool withBatches)
    {
        std::vector<std::string> names = {"Meter.GetResult", "Gauge.GetReading"};
        if (withBatches) {
            names.push_back("Meter.GetResult/Batch");
            names.push_back("Gauge.GetReading/Batch");
        }
        fake.advertise(names);
        client = std::make_unique<pvtest::BareClient>(fake.address(), fake.port(), 5);
        carrier = std::make_unique<API::Detail::OffTreeSender>(*client, Korvanta::RPC::RemoteId());
        seen_ = fake.log().size();
    }

    /// "command arguments" of the requests since the last call. Every request sent before is
    /// in the log by then: the connection delivers in order, and an echo is awaited first.
    std::vector<std::string> newRequests()
    {
        client->send<Korvanta::Communication::Echo>(std::string("sync"));
        std::vector<std::string> requests;
        for (const FakeServer::LogEntry& entry : fake.log(seen_)) {
            ++seen_;
            if (entry.command != "Echo")
                requests.push_back(entry.command + " " + entry.arguments);
        }
        return requests;
    }

    FakeServer fake;
    std::unique_ptr<pvtest::BareClient> client;
    /// What carries a batch of the results on the connection (a server, in the library).
    std::unique_ptr<API::Detail::OffTreeSender> carrier;

private:
    std::size_t seen_ = 0;
};

} // namespace pvtest

#endif
