#pragma once

namespace API {

/// A bulk refresh of the result objects of one type, sent and not yet applied. The objects it
/// updates must stay alive until AcceptResults() has run.
class AbstractAsyncResult
{
public:
    AbstractAsyncResult() = default;
    AbstractAsyncResult(const AbstractAsyncResult&) = delete;
    AbstractAsyncResult& operator=(const AbstractAsyncResult&) = delete;
    virtual ~AbstractAsyncResult();

    /// Waits for the reply and updates every object it answers; call it once. Blocks until the
    /// reply is in; throws the reply's remote and connection errors (no object is updated then).
    virtual void AcceptResults() = 0;
};

namespace Detail {

/// The pending result of a refresh that was already applied (one request per object): accepting
/// it does nothing.
class AsyncNoResult final : public AbstractAsyncResult
{
public:
    /// Does nothing. Does not block; does not throw.
    void AcceptResults() override;
};

} // namespace Detail

} // namespace API
