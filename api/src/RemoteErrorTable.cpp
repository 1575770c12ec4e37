/*
 * Turns errors received over a connection into API exceptions by looking up remote type names in a
 * map of throwing handlers. Fill enters the handlers, Translate picks one by walking an error's
 * type chain, and Mapper wraps Translate for the exception in flight. Handlers and mapper hold a
 * pointer to the table, so it must stay at its address while they are in use.
 */
#include "RemoteErrorTable.h"

#include <vector>

#include "Client.h"
#include "CommunicationException.h"
#include "Exception.h"
#include "Logger.h"
#include "UnknownCommand.h"

namespace API {
namespace Detail {

namespace {

std::string MessageOf(const Korvanta::RPC::Exception& error)
{
    return error.message();
}

std::string UnsupportedCommandText(const Korvanta::RPC::Exception& error)
{
    return error.message() + ". Please update your server.";
}

} // namespace

RemoteErrorTable::RemoteErrorTable(const std::string& host, Nameless nameless) noexcept
    : mHost(host), mNameless(nameless)
{
}

template <class A>
void RemoteErrorTable::enter(const std::string& name, std::string (*transform)(const Korvanta::RPC::Exception&))
{
    // The host is read through this when the handler runs, not when it is entered. Entering a name
    // again replaces its handler.
    mTable[name] = [this, transform](const Korvanta::RPC::Exception& error) {
        A translated(transform(error));
        translated.setServer(mHost);
        throw translated;
    };
}

template <class R, class A>
void RemoteErrorTable::register_exception()
{
    // A default-constructed R is made just to read its chain, whose last name is the most derived
    // one.
    enter<A>(R().typeChain().back(), &MessageOf);
}

template <class Unreachable>
void RemoteErrorTable::Fill()
{
    // Each remote type throws the API class of the same name: the public ones of namespace API for
    // the first fifteen, the refinements of PrivateExceptions for the rest. A name present in both
    // namespaces would not compile.
    using namespace PrivateExceptions;
#define PV_REGISTER_REMOTE_ERROR(Name, Base) register_exception<Korvanta::Communication::Name, Name>();
    KORVANTA_COMMUNICATION_EXCEPTION_TREE(PV_REGISTER_REMOTE_ERROR)
#undef PV_REGISTER_REMOTE_ERROR

    enter<Unreachable>(Korvanta::RPC::Client::ConnectionError("", 0).typeChain().back(), &MessageOf);
    enter<UnsupportedFeature>(Korvanta::RPC::UnknownCommand("").typeChain().back(), &UnsupportedCommandText);
}

// The body of Fill is visible only here, so each Unreachable class in use needs its own
// instantiation.
template void RemoteErrorTable::Fill<PacketvaneServerUnreachable>();
template void RemoteErrorTable::Fill<TrystwellUnreachable>();

void RemoteErrorTable::Translate(const Korvanta::RPC::Exception& error) const
{
    const std::vector<std::string>& chain = error.typeChain();
    for (auto name = chain.rbegin(); name != chain.rend(); ++name) {
        auto entry = mTable.find(*name);
        // The handler throws, so the walk ends at the first known name; for a chain A, B with only
        // A entered, B is passed over and A's handler runs.
        if (entry != mTable.end())
            entry->second(error);
    }
    const std::string name = chain.empty() ? std::string() : chain.back();
    KORVANTA_LOG(Korvanta::Logging::WARNING)
        << "No exception dispatcher for name=" << name << " value=" << error.message();
    const bool bare = chain.empty() && mNameless == Nameless::BareMessage;
    // Name "X" with message "m" gives "X (m)"; an empty chain gives " (m)", or just "m" under
    // BareMessage.
    TechnicalError translated(bare ? error.message() : name + " (" + error.message() + ")");
    translated.setServer(mHost);
    throw translated;
}

std::function<void()> RemoteErrorTable::Mapper() const
{
    return [this] {
        try {
            // Rethrowing needs an exception in flight, otherwise the program terminates; other
            // types pass the catch below untouched.
            throw;
        } catch (const Korvanta::RPC::Exception& error) {
            Translate(error);
        }
    };
}

} // namespace Detail
} // namespace API
