/*
 * Generates the member function definitions of a result class from short tables of getter names
 * and counter identifiers. Four small macros each write one getter around one lookup rule of
 * HTTPMultiCounters, and PV_HTTP_MULTI_COUNTER_GETTERS strings them together for a whole class.
 * The definitions are not inline, so expand that macro once per class, in a source file and inside
 * namespace API, where Detail resolves. The class must declare each generated getter with the same
 * signature. HTTPMultiCounterAttributes.h also defines the attribute macro, so the two definitions
 * must stay identical for a source that includes both.
 */
#pragma once

// The getters that a multi-session result sample and snapshot share, defined once for both: each
// class supplies `const Detail::HTTPMultiCounters& counters() const` and its attributes come from
// PV_HTTP_MULTI_REGISTER_ATTRIBUTES inside its Initialize().

#include "HTTPMultiCounters.h"

// Writes a getter that returns one counter unchanged. With RxByteCountGet and RxBytes it defines
// Class::RxByteCountGet() returning Get(CounterId::RxBytes). Id is a macro parameter here, so the
// last part of the qualified name is replaced by the argument; a misspelt counter therefore fails
// to compile. A counter missing at run time throws from Get().
#define PV_HTTP_MULTI_COUNTER(Class, Getter, Id)                         \
    int64_t Class::Getter() const                                        \
    {                                                                    \
        return counters().Get(Detail::HTTPMultiCounters::CounterId::Id); \
    }
// Writes a getter for a rate from a byte counter and a duration counter. Id is a local alias in
// this macro, not a parameter; naming a parameter Id would replace the alias too and break the
// expansion. Keep the order of bytes before time: both arguments are plain counter names, so
// swapping them still compiles and divides the wrong way round.
#define PV_HTTP_MULTI_SPEED(Class, Getter, Bytes, Time)  \
    DataRate Class::Getter() const                       \
    {                                                    \
        using Id = Detail::HTTPMultiCounters::CounterId; \
        return counters().Speed(Id::Bytes, Id::Time);    \
    }
// Writes a getter for a time that only counts if something was transferred. Guard is tested first:
// a guard of 0 with fallback 7 gives 7 without looking up the time, and a guard of 3 with a time
// of 900 gives 900. Swapped arguments would still compile, but would test the time and return the
// guard's count. The fallback replaces neither a missing guard nor a missing time that is needed.
#define PV_HTTP_MULTI_GUARDED(Class, Getter, Guard, Time)         \
    int64_t Class::Getter(int64_t fallback) const                 \
    {                                                             \
        using Id = Detail::HTTPMultiCounters::CounterId;          \
        return counters().Guarded(Id::Guard, Id::Time, fallback); \
    }
// Writes a getter that treats 0 as not measured: a counter of 0 with fallback -1 gives -1, a
// counter of 40 gives 40. Unlike the guarded form, one counter serves as both test and result, so
// a true value of 0 cannot be told from no value.
#define PV_HTTP_MULTI_ROUND_TRIP(Class, Getter, Id)                                      \
    int64_t Class::Getter(int64_t fallback) const                                        \
    {                                                                                    \
        return counters().NonZeroOr(Detail::HTTPMultiCounters::CounterId::Id, fallback); \
    }

// The full getter set for one class. A new entry also needs a declaration in every class that
// expands this macro. The application-level times are guarded by byte counters and the TCP times
// by segment counters; keep that pairing when adding times. Each line but the last must end in a
// backslash, and a line comment inside would swallow the rest of the macro, since lines are joined
// before comments are removed.
#define PV_HTTP_MULTI_COUNTER_GETTERS(Class)                                             \
    PV_HTTP_MULTI_COUNTER(Class, ConnectionsAttemptedGet, ConnectionAttemptsStarted)     \
    PV_HTTP_MULTI_COUNTER(Class, ConnectionsEstablishedGet, ConnectionAttemptsSucceeded) \
    PV_HTTP_MULTI_COUNTER(Class, ConnectionsAbortedGet, ConnectionAttemptsAborted)       \
    PV_HTTP_MULTI_COUNTER(Class, ConnectionsRefusedGet, ConnectionAttemptsRefused)       \
    PV_HTTP_MULTI_COUNTER(Class, SessionsFinishedGet, SessionsFinished)                  \
    PV_HTTP_MULTI_COUNTER(Class, SessionsAbortedGet, SessionsAborted)                    \
    PV_HTTP_MULTI_COUNTER(Class, SessionsResetByPeerGet, SessionsResetByPeer)            \
    bool Class::FinishedGet() const                                                      \
    {                                                                                    \
        return counters().Get(Detail::HTTPMultiCounters::CounterId::Finished) != 0;      \
    }                                                                                    \
    PV_HTTP_MULTI_COUNTER(Class, RxByteCountGet, RxBytes)                                \
    PV_HTTP_MULTI_COUNTER(Class, TxByteCountGet, TxBytes)                                \
    PV_HTTP_MULTI_SPEED(Class, RxSpeedGet, RxBytes, RxDuration)                          \
    PV_HTTP_MULTI_SPEED(Class, TxSpeedGet, TxBytes, TxDuration)                          \
    PV_HTTP_MULTI_GUARDED(Class, RxTimestampFirstGet, RxBytes, RxTimeFirst)              \
    PV_HTTP_MULTI_GUARDED(Class, RxTimestampLastGet, RxBytes, RxTimeLast)                \
    PV_HTTP_MULTI_GUARDED(Class, TxTimestampFirstGet, TxBytes, TxTimeFirst)              \
    PV_HTTP_MULTI_GUARDED(Class, TxTimestampLastGet, TxBytes, TxTimeLast)                \
    PV_HTTP_MULTI_COUNTER(Class, TcpRxByteCountGet, RxBytesTCP)                          \
    PV_HTTP_MULTI_COUNTER(Class, TcpTxByteCountGet, TxBytesTCP)                          \
    PV_HTTP_MULTI_SPEED(Class, TcpRxSpeedGet, RxBytesTCP, RxDurationTCP)                 \
    PV_HTTP_MULTI_SPEED(Class, TcpTxSpeedGet, TxBytesTCP, TxDurationTCP)                 \
    PV_HTTP_MULTI_COUNTER(Class, TcpRxSegmentCountGet, RxSegmentsTCP)                    \
    PV_HTTP_MULTI_COUNTER(Class, TcpTxSegmentCountGet, TxSegmentsTCP)                    \
    PV_HTTP_MULTI_GUARDED(Class, TcpRxTimestampFirstGet, RxSegmentsTCP, RxTimeFirstTCP)  \
    PV_HTTP_MULTI_GUARDED(Class, TcpRxTimestampLastGet, RxSegmentsTCP, RxTimeLastTCP)    \
    PV_HTTP_MULTI_GUARDED(Class, TcpTxTimestampFirstGet, TxSegmentsTCP, TxTimeFirstTCP)  \
    PV_HTTP_MULTI_GUARDED(Class, TcpTxTimestampLastGet, TxSegmentsTCP, TxTimeLastTCP)    \
    PV_HTTP_MULTI_ROUND_TRIP(Class, RoundTripTimeAverageGet, AverageRoundTripTime)       \
    PV_HTTP_MULTI_ROUND_TRIP(Class, RoundTripTimeMinimumGet, MinimumRoundTripTime)       \
    PV_HTTP_MULTI_ROUND_TRIP(Class, RoundTripTimeMaximumGet, MaximumRoundTripTime)       \
    PV_HTTP_MULTI_COUNTER(Class, RetransmissionsGet, Retransmissions)                    \
    PV_HTTP_MULTI_COUNTER(Class, IntervalDurationGet, SnapshotInterval)                  \
    PV_HTTP_MULTI_COUNTER(Class, TimestampGet, Timestamp)                                \
    std::vector<std::string> Class::DebugCountersNamesGet() const                        \
    {                                                                                    \
        return counters().Names();                                                       \
    }                                                                                    \
    int64_t Class::DebugCountersGetByName(const std::string& name) const                 \
    {                                                                                    \
        return counters().ByName(name);                                                  \
    }

/// The eleven attributes of a sample or snapshot, read from its counters (a missing counter makes
/// the description print the attribute as unavailable).
#define PV_HTTP_MULTI_REGISTER_ATTRIBUTES(Class)                                               \
    do {                                                                                       \
        const Class& self = *this;                                                             \
        RegisterAttribute("RxByteCount", [&self] { return DataSize(self.RxByteCountGet()); }); \
        RegisterAttribute("TxByteCount", [&self] { return DataSize(self.TxByteCountGet()); }); \
        RegisterAttribute("RxSpeed", &Class::RxSpeedGet);                                      \
        RegisterAttribute("TxSpeed", &Class::TxSpeedGet);                                      \
        RegisterAttribute("ConnectionsAttempted", &Class::ConnectionsAttemptedGet);            \
        RegisterAttribute("ConnectionsEstablished", &Class::ConnectionsEstablishedGet);        \
        RegisterAttribute("ConnectionsAborted", &Class::ConnectionsAbortedGet);                \
        RegisterAttribute("ConnectionsRefused", &Class::ConnectionsRefusedGet);                \
        RegisterAttribute("SessionsFinished", &Class::SessionsFinishedGet);                    \
        RegisterAttribute("SessionsAborted", &Class::SessionsAbortedGet);                      \
        RegisterAttribute("SessionsResetByPeer", &Class::SessionsResetByPeerGet);              \
    } while (false)
