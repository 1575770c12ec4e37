#pragma once

// What the IGMP and MLD classes share: the counter caches of their counters objects, the first
// reading of a new counters object, and the checks and caches of source filters.

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "ChildObject.h"
#include "ChildObjects.h"
#include "Exception.h"
#include "FirstReadingOrDestroy.h"
#include "MulticastRecords.h"
#include "MulticastSourceFilter.h"
#include "RequestSender.h"
#include "SendThenKeep.h"

namespace API {
namespace Detail {

/// The counters of the last reading, exactly as it came (an identifier it lacks is not
/// available), and its server time.
template <class Id>
class CounterCache
{
public:
    /// Replaces the timestamp and every counter. Does not block; does not throw.
    void accept(const Korvanta::Communication::CounterReading<Id>& reading) noexcept
    {
        mTimestamp = reading.timestamp;
        mCounters = reading.counters;
    }

    /// The value of one counter. Does not block. Throws std::runtime_error "Key not found in
    /// stats: <identifier>" when the last reading lacks it.
    long long get(Id id) const
    {
        const auto found = mCounters.find(id);
        if (found == mCounters.end())
            throw std::runtime_error("Key not found in stats: " + std::to_string(static_cast<int>(id)));
        return found->second;
    }

    long long timestamp() const noexcept { return mTimestamp; }

private:
    long long mTimestamp = 0;
    std::map<Id, long long> mCounters;
};

/// Empties the holder of `child`, which finalises and deletes it (a failure of its finalisation is
/// logged). Blocks while it is finalised. Throws the holder's "value not set." error when it is
/// empty, std::runtime_error `notHeld` when it holds another object and ReentrantCall when the
/// release is refused (nothing changes then).
template <class T>
void ReleaseHeld(ChildObject<T>& holder, T& child, const char* notHeld)
{
    if (holder.Get() != &child)
        throw std::runtime_error(notHeld);
    AdmitRelease(child);
    holder = ChildObject<T>();
}

/// Creates a session of the version for the address text on the server on behalf of the
/// protocol (CreateSession with the version and the parsed address), then adopts its handle into
/// the list. Blocks on the server. Throws Address::ParseError for a text that is no address
/// (nothing sent), the server's errors and those of the session's Initialize() (no session is kept
/// then).
template <class Session, class CreateSession, class Address, class Protocol, class Base, class Version>
Session* AddSession(Protocol& protocol, ChildObjects<Base>& sessions, Version version, const std::string& text)
{
    const Address address = Address::FromString(text);
    const Korvanta::RPC::RemoteId id = protocol.template send<CreateSession>(version, address);
    auto* session = new Session(protocol, id, address);
    sessions.Add(session);
    return session;
}

/// Throws PrivateExceptions::ParseEnumException with the number unless the mode is Exclude or
/// Include. Does not block.
inline void RequireFilterMode(MulticastSourceFilter mode)
{
    if (mode != MulticastSourceFilter::Exclude && mode != MulticastSourceFilter::Include)
        throw PrivateExceptions::ParseEnumException(static_cast<int>(mode));
}

/// Every text parsed as an Address, in order. Does not block. Throws Address::ParseError for the
/// first text that is none.
template <class Address>
std::vector<Address> ParseSources(const std::vector<std::string>& sources)
{
    std::vector<Address> addresses;
    addresses.reserve(sources.size());
    for (const std::string& source : sources)
        addresses.push_back(Address::FromString(source));
    return addresses;
}

/// The last source filter a server accepted: its mode and the sources as the caller wrote them.
struct SourceFilter {
    MulticastSourceFilter mode;
    std::vector<std::string> sources;

    /// Checks the mode, sends Req with the mode (its wire enumeration Mode) on behalf of the
    /// sender, then keeps it (SendThenKeep). Blocks on the server; throws ParseEnumException for
    /// another mode (nothing sent), the server's errors (the cache stays then) and Interrupted.
    template <class Req, class Mode, class Sender>
    void setMode(const Sender& sender, MulticastSourceFilter newMode)
    {
        RequireFilterMode(newMode);
        SendThenKeep(sender, mode, newMode, [&] { sender.template send<Req>(static_cast<Mode>(newMode)); });
    }

    /// Parses the texts as Address, sends Req with the addresses, then keeps the texts. Blocks on
    /// the server; throws Address::ParseError (nothing sent), the server's errors (the cache
    /// stays then) and Interrupted.
    template <class Req, class Address, class Sender>
    void setSources(const Sender& sender, const std::vector<std::string>& newSources)
    {
        const std::vector<Address> addresses = ParseSources<Address>(newSources);
        SendThenKeep(sender, sources, newSources, [&] { sender.template send<Req>(addresses); });
    }

    /// Both in one request: the mode checked, then the texts parsed, then Req sent with the mode
    /// and the addresses; both kept once the server took them. Throws as the two above.
    template <class Req, class Mode, class Address, class Sender>
    void listen(const Sender& sender, MulticastSourceFilter newMode, const std::vector<std::string>& newSources)
    {
        RequireFilterMode(newMode);
        const std::vector<Address> addresses = ParseSources<Address>(newSources);
        SendThenKeep(
            sender, [&] { sender.template send<Req>(static_cast<Mode>(newMode), addresses); },
            [&] {
                mode = newMode;
                sources = newSources;
            });
    }
};

} // namespace Detail
} // namespace API
