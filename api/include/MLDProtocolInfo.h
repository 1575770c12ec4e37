#pragma once

#include <memory>

#include "AbstractRefreshableResult.h"
#include "ClientObject.h"
#include "MulticastRecords.h"
#include "Proxy.h"
#include "RefreshableResultImpl.h"

namespace API {

class MLDProtocol;

/// The protocol-wide MLD message counters, mirrored on the server, as of the last reading, with the server time of
/// that reading. Made by its owner on first use (already read once) and owned by it. A bulk
/// refresh of many of one server sends one "MLD.ProtocolInfo.GetCumulativeSnapshot/Batch" when the
/// server lists it. Used from one thread at a time.
class MLDProtocolInfo
    : public AbstractRefreshableResult,
      public RefreshableResultImpl<MLDProtocolInfo, Korvanta::Communication::MLD::ProtocolInfo::GetCumulativeSnapshot>,
      public Korvanta::RPC::ClientObject<MLDProtocolInfo>,
      public proxy::Proxiable<MLDProtocolInfo>
{
public:
    class Impl;

    /// Creates the counters on the server ("MLD.ProtocolInfo.Create") and reads them once. Blocks on the
    /// server; throws its errors, and nothing is left behind then (counters created on the server
    /// before a failed first reading are destroyed there without waiting).
    explicit MLDProtocolInfo(MLDProtocol& owner);
    /// Releases what Finalize() did not. Sends nothing; does not throw.
    ~MLDProtocolInfo() override;

    /// Registers "Refresh timestamp" and the counters. Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Sends "MLD.ProtocolInfo.Destroy" (waited for); the counters stay readable until the
    /// destructor frees them. Blocks; throws the server's errors of the destruction.
    bool Finalize() override;
    /// Reads the counters ("MLD.ProtocolInfo.GetCumulativeSnapshot"): the reading replaces every
    /// counter. Blocks; throws the server's errors, the counters staying as they were.
    void RefreshImpl() override;

    /// The counters of the last reading. Do not block. Throw std::runtime_error "Key not found in
    /// stats: <identifier>" when the reading lacks one.
    long long RxGet() const;
    long long RxListenerQueriesGet() const;
    long long RxListenerReportsGet() const;
    long long RxVersion1ListenerQueriesGet() const;
    long long RxVersion1ListenerReportsGet() const;
    long long RxVersion1ListenerDonesGet() const;
    long long RxVersion2ListenerQueriesGet() const;
    long long RxVersion2ListenerReportsGet() const;
    long long TxGet() const;
    long long TxListenerReportsGet() const;
    long long TxVersion1ListenerReportsGet() const;
    long long TxVersion1ListenerDonesGet() const;
    long long TxVersion2ListenerReportsGet() const;
    /// The server time of the last reading (ns); 0 before one. Does not block; does not throw.
    long long RefreshTimestampGet() const;
    /// The owner. Does not block; does not throw.
    MLDProtocol& GetMLDProtocol() const;

    /// Appends the identifier to a bulk refresh. Does not block; may throw std::bad_alloc.
    void AppendToBatch(Batch& batch);
    /// Takes one reading. Does not block; may throw std::bad_alloc.
    void AcceptResult(const Korvanta::Communication::MLD::ProtocolInfo::Result& result);

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
