#pragma once

#include <cstddef>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

#include "AbstractAsyncResult.h"
#include "AbstractRefreshableResult.h"
#include "Client.h"
#include "RequestSender.h"

namespace API {

/// The bulk refresh of result class R, whose own refresh is the request Req (possibly a bound
/// request). R derives from AbstractRefreshableResult and from this class, registers
/// RefreshObjects for typeid(R) in each of its constructors (Detail::RegisterRefreshFunction), and
/// supplies two hooks, which may be private if R befriends this class:
///   void AppendToBatch(Batch& batch);          appends its request arguments (its remote
///                                              identifier first) with batch.Emplace(...)
///   void AcceptResult(const ResultValue& value);  updates the object from one reply value, as
///                                              its own RefreshImpl() does
template <class R, class Req>
class RefreshableResultImpl
{
public:
    using Batch = Korvanta::Communication::Batch<Korvanta::Communication::Bound<Req>>;
    /// The reply value of one object.
    using ResultValue = typename Req::result_type;
    /// The reply to a batch: one value per object, in the order of the batch.
    using BatchReply = Korvanta::RPC::Future<typename Batch::result_type>;

    /// A sent batch: the objects it asked for (not owned) and its reply to come.
    class AsyncResult : public AbstractAsyncResult
    {
    public:
        /// Does not block; does not throw.
        AsyncResult(std::vector<AbstractRefreshableResult*> objects, BatchReply reply) noexcept
            : mObjects(std::move(objects)), mReply(std::move(reply))
        {
        }

        /// RefreshableResultImpl::AcceptResults with the objects and the reply. Blocks and throws
        /// as that does; a second call throws std::future_error.
        void AcceptResults() override { RefreshableResultImpl::AcceptResults(mObjects, mReply); }

    private:
        std::vector<AbstractRefreshableResult*> mObjects;
        BatchReply mReply;
    };

    /// When the server knows Req's batch command ("<command>/Batch"): one batch message with every
    /// object's arguments (each admitted as it is appended), in order, sent as the request of
    /// `server` (the object that owns the connection) without waiting; the returned AsyncResult
    /// applies its reply. Otherwise Refresh() of each object in order (one waited-for request each) and an
    /// AsyncNoResult. Nothing is sent for an empty list. Blocks only for the per-object requests.
    /// Throws std::bad_cast for an object that is not an R (null included; the batch is then not
    /// sent, while per-object refreshes before it have run), the errors of building and sending
    /// the batch (ReentrantCall for an object or a server refused by the request road: nothing
    /// is sent then), and those of Refresh().
    static std::shared_ptr<AbstractAsyncResult> RefreshObjects(const Korvanta::RPC::RequestSender& server,
                                                               const std::vector<AbstractRefreshableResult*>& objects)
    {
        if (objects.empty())
            return std::make_shared<Detail::AsyncNoResult>();
        if (!server.getClient().hasCommand<Batch>()) {
            for (AbstractRefreshableResult* object : objects)
                Cast(object).Refresh();
            return std::make_shared<Detail::AsyncNoResult>();
        }
        Batch batch;
        for (AbstractRefreshableResult* object : objects)
            Cast(object).AppendToBatch(batch);
        return std::make_shared<AsyncResult>(objects, server.send_batch(batch));
    }

    /// Waits for the batch reply and passes value i to AcceptResult() of object i; objects beyond
    /// the values are left as they are. Blocks until the reply is in. Throws the reply's remote
    /// (mapped) and connection errors before any object is updated, std::out_of_range once there
    /// are more values than objects and std::bad_cast at an object that is not an R (the objects
    /// before were updated).
    static void AcceptResults(const std::vector<AbstractRefreshableResult*>& objects, BatchReply& reply)
    {
        const typename Batch::result_type values = reply.get();
        for (std::size_t i = 0; i < values.size(); ++i)
            Cast(objects.at(i)).AcceptResult(values[i]);
    }

private:
    static R& Cast(AbstractRefreshableResult* object)
    {
        if (object == nullptr)
            throw std::bad_cast();
        return dynamic_cast<R&>(*object);
    }
};

} // namespace API
