#pragma once

#include <memory>

#include "AbstractRefreshableResult.h"
#include "ClientObject.h"
#include "MulticastRecords.h"
#include "Proxy.h"
#include "RefreshableResultImpl.h"

namespace API {

class IGMPProtocol;

/// The protocol-wide IGMP message counters, mirrored on the server, as of the last reading, with the server time of
/// that reading. Made by its owner on first use (already read once) and owned by it. A bulk
/// refresh of many of one server sends one "IGMP.ProtocolInfo.GetCumulativeSnapshot/Batch" when the
/// server lists it. Used from one thread at a time.
class IGMPProtocolInfo
    : public AbstractRefreshableResult,
      public RefreshableResultImpl<IGMPProtocolInfo,
                                   Korvanta::Communication::IGMP::ProtocolInfo::GetCumulativeSnapshot>,
      public Korvanta::RPC::ClientObject<IGMPProtocolInfo>,
      public proxy::Proxiable<IGMPProtocolInfo>
{
public:
    class Impl;

    /// Creates the counters on the server ("IGMP.ProtocolInfo.Create") and reads them once. Blocks on the
    /// server; throws its errors, and nothing is left behind then (counters created on the server
    /// before a failed first reading are destroyed there without waiting).
    explicit IGMPProtocolInfo(IGMPProtocol& owner);
    /// Releases what Finalize() did not. Sends nothing; does not throw.
    ~IGMPProtocolInfo() override;

    /// Registers "Refresh timestamp" and the counters. Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Sends "IGMP.ProtocolInfo.Destroy" (waited for); the counters stay readable until the
    /// destructor frees them. Blocks; throws the server's errors of the destruction.
    bool Finalize() override;
    /// Reads the counters ("IGMP.ProtocolInfo.GetCumulativeSnapshot"): the reading replaces every
    /// counter. Blocks; throws the server's errors, the counters staying as they were.
    void RefreshImpl() override;

    /// The counters of the last reading. Do not block. Throw std::runtime_error "Key not found in
    /// stats: <identifier>" when the reading lacks one.
    long long RxGet() const;
    long long RxQueriesGet() const;
    long long RxReportsGet() const;
    long long RxVersion1QueriesGet() const;
    long long RxVersion1ReportsGet() const;
    long long RxVersion2QueriesGet() const;
    long long RxVersion2ReportsGet() const;
    long long RxVersion2LeavesGet() const;
    long long RxVersion3QueriesGet() const;
    long long RxVersion3ReportsGet() const;
    long long TxGet() const;
    long long TxReportsGet() const;
    long long TxVersion1ReportsGet() const;
    long long TxVersion2ReportsGet() const;
    long long TxVersion2LeavesGet() const;
    long long TxVersion3ReportsGet() const;
    /// The server time of the last reading (ns); 0 before one. Does not block; does not throw.
    long long RefreshTimestampGet() const;
    /// The owner. Does not block; does not throw.
    IGMPProtocol& GetIGMPProtocol() const;

    /// Appends the identifier to a bulk refresh. Does not block; may throw std::bad_alloc.
    void AppendToBatch(Batch& batch);
    /// Takes one reading. Does not block; may throw std::bad_alloc.
    void AcceptResult(const Korvanta::Communication::IGMP::ProtocolInfo::Result& result);

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
