#pragma once

#include <functional>
#include <map>
#include <string>

#include "RPCException.h"

namespace API {
namespace Detail {

/// The translation of one connection's errors into API exceptions: a table from remote type
/// names to handlers, each throwing one API class built from the error's message with the
/// connection's host as its server. Filled once before the connection is handed out, then only
/// read; keeps no state between translations.
class RemoteErrorTable
{
public:
    using Handler = std::function<void(const Korvanta::RPC::Exception&)>;

    /// What an error whose chain holds no name becomes: a TechnicalError whose info is the
    /// remote type name (empty) and the message in parentheses, or the bare message.
    enum class Nameless { EmptyName, BareMessage };

    /// An empty table; `host` (not copied) must outlive it. Does not block or throw.
    RemoteErrorTable(const std::string& host, Nameless nameless) noexcept;

    /// Enters the 52 remote error types (each throwing the API class of its name), then
    /// "ConnectionError" (throwing Unreachable with the error's message) and "UnknownCommand"
    /// (UnsupportedFeature "<command>. Please update your server."). Instantiated for
    /// PacketvaneServerUnreachable and TrystwellUnreachable. Does not block; may throw
    /// std::bad_alloc.
    template <class Unreachable>
    void Fill();

    /// Enters the remote type R with a handler that throws the API class A built from the
    /// error's message. Does not block; may throw std::bad_alloc.
    template <class R, class A>
    void register_exception();

    /// Throws the API exception of the first name of the error's chain, most derived first, that
    /// the table knows; for a chain without a known name, logs "No exception dispatcher for
    /// name=<last name> value=<message>" at WARNING and throws TechnicalError (see Nameless).
    /// Does not block.
    [[noreturn]] void Translate(const Korvanta::RPC::Exception& error) const;

    /// A mapper for Korvanta::RPC::Client::setExceptionMapper: rethrows the error in flight,
    /// translated when it is a Korvanta::RPC::Exception, unchanged otherwise. Refers to this
    /// table, which must outlive its installation.
    std::function<void()> Mapper() const;

    /// The number of entries. Does not block or throw.
    std::size_t size() const noexcept { return mTable.size(); }

private:
    template <class A>
    void enter(const std::string& name, std::string (*transform)(const Korvanta::RPC::Exception&));

    const std::string& mHost;
    Nameless mNameless;
    std::map<std::string, Handler> mTable;
};

} // namespace Detail
} // namespace API
