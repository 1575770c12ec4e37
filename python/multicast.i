/* IGMP group memberships of a port's IPv4 layer and MLD listeners of its IPv6 layer, with their
 * counters and schedules. The configuration owns its engine, the engine its sessions and its
 * counters, a session its counters. The schedules are the exception: a script makes them with
 * new_<Class> and owns them until delete_<Class> (or the release of its handle) deletes them.
 * They are declared without bases, so that no other function accepts them. A schedule whose
 * session went first is detached: deleting it touches nothing freed, and a setter that needs its
 * session raises. */

%{
#include "IGMPIPMulticastListen.h"
#include "IGMPJoin.h"
#include "IGMPLeave.h"
#include "IGMPMemberSession.h"
#include "IGMPMemberSessionInfo.h"
#include "IGMPProtocol.h"
#include "IGMPProtocolInfo.h"
#include "IGMPv1MemberSession.h"
#include "IGMPv2MemberSession.h"
#include "IGMPv3MemberSession.h"
#include "MLDMulticastListenerSession.h"
#include "MLDMulticastListenerSessionInfo.h"
#include "MLDProtocol.h"
#include "MLDProtocolInfo.h"
#include "MLDv1MulticastListenerSession.h"
#include "MLDv1StartListening.h"
#include "MLDv1StopListening.h"
#include "MLDv2IPMulticastListen.h"
#include "MLDv2MulticastListenerSession.h"
%}

%fragment("PvReleaseScriptObject", "header") %{
/* The object that a delete_ function of a script-owned class releases: null for None; a handle
 * that does not own its object, or whose object was released already, is refused as of the wrong
 * type, so that a second delete_ of one object raises instead of freeing it twice. */
SWIGINTERN int PvReleaseScriptObject(PyObject *input, SwigPyObject *handle, void **object, swig_type_info *type)
{
    *object = 0;
    if (input == Py_None)
        return SWIG_OK;
    if (handle == 0)
        return SWIG_ERROR;
    int own = 0;
    const int res = SWIG_Python_ConvertPtrAndOwn((PyObject *)handle, object, type, 0, &own);
    if (!SWIG_IsOK(res))
        return res;
    if (*object == 0 || !(own & SWIG_POINTER_OWN)) {
        *object = 0;
        return SWIG_TypeError;
    }
    return SWIG_Python_ConvertPtrAndOwn((PyObject *)handle, object, type, SWIG_POINTER_RELEASE, 0);
}
%}

/* The object itself of a script-owned schedule: its delete_ function deletes what the handle
 * owns (the object is no child the tree owns, even while it shows under its session); its other
 * functions take it as every object. */
%define PV_SCRIPT_OWNED(Class)
%typemap(in, noblock=1, fragment="PvReleaseScriptObject,PvAdmitArgument") API::Class *self (void *argp = 0, int res = 0, SwigPyObject *handle = 0, PythonBinding::EntryAdmission::Call call, PvHeldArgument held) {
  handle = PvHandleFor($input, $descriptor);
  if (PV_IS_DESTRUCTOR) {
    res = PvReleaseScriptObject($input, handle, &argp, $descriptor);
  } else {
    res = PvConvertHandle($input, handle, &argp, $descriptor, %convertptr_flags);
    if (SWIG_IsOK(res) && !argp)
      res = SWIG_ERROR;
  }
  if (!SWIG_IsOK(res)) {
    %argument_fail(res, "$type", $symname, $argnum);
  }
  $1 = %reinterpret_cast(argp, $ltype);
  held.Hold(handle, $1);
  if (!PV_IS_DESTRUCTOR && !PvAdmitArgument($1, handle, "$symname", $argnum, "$type", true, PV_ENTRY_RULE, call))
    SWIG_fail;
}
%typemap(check, noblock=1, fragment="PvCheckHeld") API::Class *self {
  PV_HELD_CHECK
}
%noexception API::Class::~Class;
%enddef
PV_SCRIPT_OWNED(IGMPIPMulticastListen)
PV_SCRIPT_OWNED(IGMPJoin)
PV_SCRIPT_OWNED(IGMPLeave)
PV_SCRIPT_OWNED(MLDv1StartListening)
PV_SCRIPT_OWNED(MLDv1StopListening)
PV_SCRIPT_OWNED(MLDv2IPMulticastListen)

/* The counters. */
PV_DOC(API::IGMPProtocolInfo::RxGet, "Returns the counter Rx (messages received on the protocol) of the last refresh; sends nothing.

:returns: the count (int).
:raises RuntimeError: when the last refresh did not deliver it (\"Key not found in stats: <number>\").")
PV_DOC(API::IGMPProtocolInfo::RxQueriesGet, "Returns the counter RxQueries (messages received on the protocol) of the last refresh; sends nothing.

:returns: the count (int).
:raises RuntimeError: when the last refresh did not deliver it (\"Key not found in stats: <number>\").")
PV_DOC(API::IGMPProtocolInfo::RxReportsGet, "Returns the counter RxReports (messages received on the protocol) of the last refresh; sends nothing.

:returns: the count (int).
:raises RuntimeError: when the last refresh did not deliver it (\"Key not found in stats: <number>\").")
PV_DOC(API::IGMPProtocolInfo::RxVersion1QueriesGet, "Returns the counter RxVersion1Queries (messages received on the protocol) of the last refresh; sends nothing.

:returns: the count (int).
:raises RuntimeError: when the last refresh did not deliver it (\"Key not found in stats: <number>\").")
PV_DOC(API::IGMPProtocolInfo::RxVersion1ReportsGet, "Returns the counter RxVersion1Reports (messages received on the protocol) of the last refresh; sends nothing.

:returns: the count (int).
:raises RuntimeError: when the last refresh did not deliver it (\"Key not found in stats: <number>\").")
PV_DOC(API::IGMPProtocolInfo::RxVersion2QueriesGet, "Returns the counter RxVersion2Queries (messages received on the protocol) of the last refresh; sends nothing.

:returns: the count (int).
:raises RuntimeError: when the last refresh did not deliver it (\"Key not found in stats: <number>\").")
PV_DOC(API::IGMPProtocolInfo::RxVersion2ReportsGet, "Returns the counter RxVersion2Reports (messages received on the protocol) of the last refresh; sends nothing.

:returns: the count (int).
:raises RuntimeError: when the last refresh did not deliver it (\"Key not found in stats: <number>\").")
PV_DOC(API::IGMPProtocolInfo::RxVersion2LeavesGet, "Returns the counter RxVersion2Leaves (messages received on the protocol) of the last refresh; sends nothing.

:returns: the count (int).
:raises RuntimeError: when the last refresh did not deliver it (\"Key not found in stats: <number>\").")
PV_DOC(API::IGMPProtocolInfo::RxVersion3QueriesGet, "Returns the counter RxVersion3Queries (messages received on the protocol) of the last refresh; sends nothing.

:returns: the count (int).
:raises RuntimeError: when the last refresh did not deliver it (\"Key not found in stats: <number>\").")
PV_DOC(API::IGMPProtocolInfo::RxVersion3ReportsGet, "Returns the counter RxVersion3Reports (messages received on the protocol) of the last refresh; sends nothing.

:returns: the count (int).
:raises RuntimeError: when the last refresh did not deliver it (\"Key not found in stats: <number>\").")
PV_DOC(API::IGMPProtocolInfo::TxGet, "Returns the counter Tx (messages sent on the protocol) of the last refresh; sends nothing.

:returns: the count (int).
:raises RuntimeError: when the last refresh did not deliver it (\"Key not found in stats: <number>\").")
PV_DOC(API::IGMPProtocolInfo::TxReportsGet, "Returns the counter TxReports (messages sent on the protocol) of the last refresh; sends nothing.

:returns: the count (int).
:raises RuntimeError: when the last refresh did not deliver it (\"Key not found in stats: <number>\").")
PV_DOC(API::IGMPProtocolInfo::TxVersion1ReportsGet, "Returns the counter TxVersion1Reports (messages sent on the protocol) of the last refresh; sends nothing.

:returns: the count (int).
:raises RuntimeError: when the last refresh did not deliver it (\"Key not found in stats: <number>\").")
PV_DOC(API::IGMPProtocolInfo::TxVersion2ReportsGet, "Returns the counter TxVersion2Reports (messages sent on the protocol) of the last refresh; sends nothing.

:returns: the count (int).
:raises RuntimeError: when the last refresh did not deliver it (\"Key not found in stats: <number>\").")
PV_DOC(API::IGMPProtocolInfo::TxVersion2LeavesGet, "Returns the counter TxVersion2Leaves (messages sent on the protocol) of the last refresh; sends nothing.

:returns: the count (int).
:raises RuntimeError: when the last refresh did not deliver it (\"Key not found in stats: <number>\").")
PV_DOC(API::IGMPProtocolInfo::TxVersion3ReportsGet, "Returns the counter TxVersion3Reports (messages sent on the protocol) of the last refresh; sends nothing.

:returns: the count (int).
:raises RuntimeError: when the last refresh did not deliver it (\"Key not found in stats: <number>\").")
PV_DOC(API::IGMPProtocolInfo::RefreshTimestampGet, "Returns the server's time of the last refresh.

:returns: nanoseconds since the epoch (int).")
PV_DOC(API::IGMPMemberSessionInfo::RxGet, "Returns the counter Rx (messages received by the session) of the last refresh; sends nothing.

:returns: the count (int).
:raises RuntimeError: when the last refresh did not deliver it (\"Key not found in stats: <number>\").")
PV_DOC(API::IGMPMemberSessionInfo::RxQueriesGet, "Returns the counter RxQueries (messages received by the session) of the last refresh; sends nothing.

:returns: the count (int).
:raises RuntimeError: when the last refresh did not deliver it (\"Key not found in stats: <number>\").")
PV_DOC(API::IGMPMemberSessionInfo::RxVersion1ReportsGet, "Returns the counter RxVersion1Reports (messages received by the session) of the last refresh; sends nothing.

:returns: the count (int).
:raises RuntimeError: when the last refresh did not deliver it (\"Key not found in stats: <number>\").")
PV_DOC(API::IGMPMemberSessionInfo::RxVersion2ReportsGet, "Returns the counter RxVersion2Reports (messages received by the session) of the last refresh; sends nothing.

:returns: the count (int).
:raises RuntimeError: when the last refresh did not deliver it (\"Key not found in stats: <number>\").")
PV_DOC(API::IGMPMemberSessionInfo::TxGet, "Returns the counter Tx (messages sent by the session) of the last refresh; sends nothing.

:returns: the count (int).
:raises RuntimeError: when the last refresh did not deliver it (\"Key not found in stats: <number>\").")
PV_DOC(API::IGMPMemberSessionInfo::TxVersion1ReportsGet, "Returns the counter TxVersion1Reports (messages sent by the session) of the last refresh; sends nothing.

:returns: the count (int).
:raises RuntimeError: when the last refresh did not deliver it (\"Key not found in stats: <number>\").")
PV_DOC(API::IGMPMemberSessionInfo::TxVersion2ReportsGet, "Returns the counter TxVersion2Reports (messages sent by the session) of the last refresh; sends nothing.

:returns: the count (int).
:raises RuntimeError: when the last refresh did not deliver it (\"Key not found in stats: <number>\").")
PV_DOC(API::IGMPMemberSessionInfo::TxVersion2LeavesGet, "Returns the counter TxVersion2Leaves (messages sent by the session) of the last refresh; sends nothing.

:returns: the count (int).
:raises RuntimeError: when the last refresh did not deliver it (\"Key not found in stats: <number>\").")
PV_DOC(API::IGMPMemberSessionInfo::TxVersion3ReportsGet, "Returns the counter TxVersion3Reports (messages sent by the session) of the last refresh; sends nothing.

:returns: the count (int).
:raises RuntimeError: when the last refresh did not deliver it (\"Key not found in stats: <number>\").")
PV_DOC(API::IGMPMemberSessionInfo::RefreshTimestampGet, "Returns the server's time of the last refresh.

:returns: nanoseconds since the epoch (int).")
PV_DOC(API::MLDProtocolInfo::RxGet, "Returns the counter Rx (messages received on the protocol) of the last refresh; sends nothing.

:returns: the count (int).
:raises RuntimeError: when the last refresh did not deliver it (\"Key not found in stats: <number>\").")
PV_DOC(API::MLDProtocolInfo::RxListenerQueriesGet, "Returns the counter RxListenerQueries (messages received on the protocol) of the last refresh; sends nothing.

:returns: the count (int).
:raises RuntimeError: when the last refresh did not deliver it (\"Key not found in stats: <number>\").")
PV_DOC(API::MLDProtocolInfo::RxListenerReportsGet, "Returns the counter RxListenerReports (messages received on the protocol) of the last refresh; sends nothing.

:returns: the count (int).
:raises RuntimeError: when the last refresh did not deliver it (\"Key not found in stats: <number>\").")
PV_DOC(API::MLDProtocolInfo::RxVersion1ListenerQueriesGet, "Returns the counter RxVersion1ListenerQueries (messages received on the protocol) of the last refresh; sends nothing.

:returns: the count (int).
:raises RuntimeError: when the last refresh did not deliver it (\"Key not found in stats: <number>\").")
PV_DOC(API::MLDProtocolInfo::RxVersion1ListenerReportsGet, "Returns the counter RxVersion1ListenerReports (messages received on the protocol) of the last refresh; sends nothing.

:returns: the count (int).
:raises RuntimeError: when the last refresh did not deliver it (\"Key not found in stats: <number>\").")
PV_DOC(API::MLDProtocolInfo::RxVersion1ListenerDonesGet, "Returns the counter RxVersion1ListenerDones (messages received on the protocol) of the last refresh; sends nothing.

:returns: the count (int).
:raises RuntimeError: when the last refresh did not deliver it (\"Key not found in stats: <number>\").")
PV_DOC(API::MLDProtocolInfo::RxVersion2ListenerQueriesGet, "Returns the counter RxVersion2ListenerQueries (messages received on the protocol) of the last refresh; sends nothing.

:returns: the count (int).
:raises RuntimeError: when the last refresh did not deliver it (\"Key not found in stats: <number>\").")
PV_DOC(API::MLDProtocolInfo::RxVersion2ListenerReportsGet, "Returns the counter RxVersion2ListenerReports (messages received on the protocol) of the last refresh; sends nothing.

:returns: the count (int).
:raises RuntimeError: when the last refresh did not deliver it (\"Key not found in stats: <number>\").")
PV_DOC(API::MLDProtocolInfo::TxGet, "Returns the counter Tx (messages sent on the protocol) of the last refresh; sends nothing.

:returns: the count (int).
:raises RuntimeError: when the last refresh did not deliver it (\"Key not found in stats: <number>\").")
PV_DOC(API::MLDProtocolInfo::TxListenerReportsGet, "Returns the counter TxListenerReports (messages sent on the protocol) of the last refresh; sends nothing.

:returns: the count (int).
:raises RuntimeError: when the last refresh did not deliver it (\"Key not found in stats: <number>\").")
PV_DOC(API::MLDProtocolInfo::TxVersion1ListenerReportsGet, "Returns the counter TxVersion1ListenerReports (messages sent on the protocol) of the last refresh; sends nothing.

:returns: the count (int).
:raises RuntimeError: when the last refresh did not deliver it (\"Key not found in stats: <number>\").")
PV_DOC(API::MLDProtocolInfo::TxVersion1ListenerDonesGet, "Returns the counter TxVersion1ListenerDones (messages sent on the protocol) of the last refresh; sends nothing.

:returns: the count (int).
:raises RuntimeError: when the last refresh did not deliver it (\"Key not found in stats: <number>\").")
PV_DOC(API::MLDProtocolInfo::TxVersion2ListenerReportsGet, "Returns the counter TxVersion2ListenerReports (messages sent on the protocol) of the last refresh; sends nothing.

:returns: the count (int).
:raises RuntimeError: when the last refresh did not deliver it (\"Key not found in stats: <number>\").")
PV_DOC(API::MLDProtocolInfo::RefreshTimestampGet, "Returns the server's time of the last refresh.

:returns: nanoseconds since the epoch (int).")
PV_DOC(API::MLDMulticastListenerSessionInfo::RxGet, "Returns the counter Rx (messages received by the session) of the last refresh; sends nothing.

:returns: the count (int).
:raises RuntimeError: when the last refresh did not deliver it (\"Key not found in stats: <number>\").")
PV_DOC(API::MLDMulticastListenerSessionInfo::RxListenerQueriesGet, "Returns the counter RxListenerQueries (messages received by the session) of the last refresh; sends nothing.

:returns: the count (int).
:raises RuntimeError: when the last refresh did not deliver it (\"Key not found in stats: <number>\").")
PV_DOC(API::MLDMulticastListenerSessionInfo::RxVersion1ListenerReportsGet, "Returns the counter RxVersion1ListenerReports (messages received by the session) of the last refresh; sends nothing.

:returns: the count (int).
:raises RuntimeError: when the last refresh did not deliver it (\"Key not found in stats: <number>\").")
PV_DOC(API::MLDMulticastListenerSessionInfo::TxGet, "Returns the counter Tx (messages sent by the session) of the last refresh; sends nothing.

:returns: the count (int).
:raises RuntimeError: when the last refresh did not deliver it (\"Key not found in stats: <number>\").")
PV_DOC(API::MLDMulticastListenerSessionInfo::TxVersion1ListenerReportsGet, "Returns the counter TxVersion1ListenerReports (messages sent by the session) of the last refresh; sends nothing.

:returns: the count (int).
:raises RuntimeError: when the last refresh did not deliver it (\"Key not found in stats: <number>\").")
PV_DOC(API::MLDMulticastListenerSessionInfo::TxVersion1ListenerDonesGet, "Returns the counter TxVersion1ListenerDones (messages sent by the session) of the last refresh; sends nothing.

:returns: the count (int).
:raises RuntimeError: when the last refresh did not deliver it (\"Key not found in stats: <number>\").")
PV_DOC(API::MLDMulticastListenerSessionInfo::TxVersion2ListenerReportsGet, "Returns the counter TxVersion2ListenerReports (messages sent by the session) of the last refresh; sends nothing.

:returns: the count (int).
:raises RuntimeError: when the last refresh did not deliver it (\"Key not found in stats: <number>\").")
PV_DOC(API::MLDMulticastListenerSessionInfo::RefreshTimestampGet, "Returns the server's time of the last refresh.

:returns: nanoseconds since the epoch (int).")

/* The engines. */
PV_DOC(API::IGMPProtocol::ProtocolInfoGet, "Returns the protocol-wide IGMP counters, made on the server (and read once) by the first call;
later calls return the same object until it is destroyed.

:returns: the counters (IGMPProtocolInfo); the protocol keeps them.")
PV_DOC(API::IGMPProtocol::ProtocolInfoDestroy, "Destroys the protocol-wide counters on the server; the next ``ProtocolInfoGet`` makes new ones.

:param info: the protocol's current counters.
:type info: IGMPProtocolInfo
:raises RuntimeError: for other counters (\"IGMPProtocol: IGMPProtocolInfo not registered.\").")
PV_DOC(API::IGMPProtocol::SessionV1Add, "Creates an IGMP version 1 member session for a group on the server and returns it.

:param groupAddress: the group, as a dotted IPv4 address such as \"235.0.0.1\".
:type groupAddress: str
:returns: the session (IGMPv1MemberSession); the protocol keeps it.
:raises RuntimeError: for a text that is no dotted IPv4 address (nothing is sent).

Example::

    igmp = port.Layer3IPv4Get().ProtocolIgmpGet()
    session = igmp.SessionV1Add(\"235.0.0.1\")
    session.Join()")
PV_DOC(API::IGMPProtocol::SessionV2Add, "Creates an IGMP version 2 member session for a group on the server and returns it.

:param groupAddress: the group, as a dotted IPv4 address.
:type groupAddress: str
:returns: the session (IGMPv2MemberSession); the protocol keeps it.
:raises RuntimeError: for a text that is no dotted IPv4 address (nothing is sent).")
PV_DOC(API::IGMPProtocol::SessionV3Add, "Creates an IGMP version 3 member session for a group on the server and returns it.

:param groupAddress: the group, as a dotted IPv4 address.
:type groupAddress: str
:returns: the session (IGMPv3MemberSession); the protocol keeps it.
:raises RuntimeError: for a text that is no dotted IPv4 address (nothing is sent).")
PV_DOC(API::IGMPProtocol::SessionDestroy, "Removes a member session of any version, which destroys it on the server with its counters; a
session of another protocol is left alone.

:param session: the session.
:type session: IGMPv1MemberSession, IGMPv2MemberSession or IGMPv3MemberSession")
PV_DOC(API::MLDProtocol::ProtocolInfoGet, "Returns the protocol-wide MLD counters, made on the server (and read once) by the first call;
later calls return the same object until it is destroyed.

:returns: the counters (MLDProtocolInfo); the protocol keeps them.")
PV_DOC(API::MLDProtocol::ProtocolInfoDestroy, "Destroys the protocol-wide counters on the server; the object must not be used again, and the
next ``ProtocolInfoGet`` makes new ones.

:param info: the protocol's current counters.
:type info: MLDProtocolInfo
:raises RuntimeError: for other counters (\"MLDProtocol: MLDProtocolInfo not registered.\").")
PV_DOC(API::MLDProtocol::SessionV1Add, "Creates an MLD version 1 listener session for a multicast address on the server and returns it.

:param address: the IPv6 multicast address.
:type address: str
:returns: the session (MLDv1MulticastListenerSession); the protocol keeps it.
:raises RuntimeError: for a text that is no IPv6 address (nothing is sent).

Example::

    mld = port.Layer3IPv6Get().ProtocolMldGet()
    session = mld.SessionV1Add(\"ff02::1:3\")
    session.ListeningStart()")
PV_DOC(API::MLDProtocol::SessionV2Add, "Creates an MLD version 2 listener session for a multicast address on the server and returns it.

:param address: the IPv6 multicast address.
:type address: str
:returns: the session (MLDv2MulticastListenerSession); the protocol keeps it.
:raises RuntimeError: for a text that is no IPv6 address (nothing is sent).")
PV_DOC(API::MLDProtocol::SessionDestroy, "Removes a listener session of either version, which destroys it on the server with its counters;
a session of another protocol is left alone.

:param session: the session.
:type session: MLDv1MulticastListenerSession or MLDv2MulticastListenerSession")

/* The sessions. */
PV_DOC(API::IGMPMemberSession::MulticastAddressGet, "Returns the group address the session was created for.

:returns: the dotted address (str).")
PV_DOC(API::IGMPMemberSession::VersionGet, "Returns the IGMP version of the session.

:returns: an ``IGMPVersion_*`` constant (int).")
PV_DOC(API::IGMPMemberSession::SessionInfoGet, "Returns the session's IGMP counters, made on the server (and read once) by the first call; later
calls return the same object until it is destroyed.

:returns: the counters (IGMPMemberSessionInfo); the session keeps them.")
PV_DOC(API::IGMPMemberSession::SessionInfoDestroy, "Destroys the session's counters on the server; the next ``SessionInfoGet`` makes new ones.

:param info: the session's current counters.
:type info: IGMPMemberSessionInfo
:raises RuntimeError: for other counters (\"IGMPMemberSession: IGMPMemberSessionInfo not registered.\").")
PV_DOC(API::IGMPv1MemberSession::Join, "Joins the group now.")
PV_DOC(API::IGMPv1MemberSession::Leave, "Leaves the group now.")
PV_DOC(API::IGMPv2MemberSession::Join, "Joins the group now.")
PV_DOC(API::IGMPv2MemberSession::Leave, "Leaves the group now.")
PV_DOC(API::IGMPv3MemberSession::MulticastListen, "Sets the session's source filter now: with Include the session listens to the listed sources
only, with Exclude to all sources but the listed ones. The mode and the texts are kept for the
getters once the server has taken them.

:param filter: ``MulticastSourceFilter_Exclude`` or ``MulticastSourceFilter_Include``.
:type filter: int
:param list: the sources, dotted IPv4 addresses.
:type list: StringList
:raises ConfigError: for another mode (nothing is sent).
:raises RuntimeError: for a source that is no dotted IPv4 address (nothing is sent).

Example::

    session.MulticastListen(MulticastSourceFilter_Include, StringList([\"10.0.0.1\"]))")
PV_DOC(API::IGMPv3MemberSession::SourceFilterModeGet, "Returns the mode of the last ``MulticastListen``; Include before the first.

:returns: a ``MulticastSourceFilter_*`` constant (int).")
PV_DOC(API::IGMPv3MemberSession::SourceListGet, "Returns the sources of the last ``MulticastListen`` as given; empty before the first.

:returns: a copy (StringList).")
PV_DOC(API::MLDMulticastListenerSession::MulticastAddressGet, "Returns the multicast address the session was created for.

:returns: the address as eight groups of four hexadecimal digits (str).")
PV_DOC(API::MLDMulticastListenerSession::VersionGet, "Returns the MLD version of the session.

:returns: an ``MLDVersion_*`` constant (int).")
PV_DOC(API::MLDMulticastListenerSession::SessionInfoGet, "Returns the session's MLD counters, made on the server (and read once) by the first call; later
calls return the same object until it is destroyed.

:returns: the counters (MLDMulticastListenerSessionInfo); the session keeps them.")
PV_DOC(API::MLDMulticastListenerSession::SessionInfoDestroy, "Destroys the session's counters on the server; the next ``SessionInfoGet`` makes new ones.

:param info: the session's current counters.
:type info: MLDMulticastListenerSessionInfo
:raises RuntimeError: for other counters
    (\"MLDMulticastListenerSession: MLDMulticastListenerSessionInfo not registered.\").")
PV_DOC(API::MLDv1MulticastListenerSession::ListeningStart, "Starts listening to the session's multicast address now.")
PV_DOC(API::MLDv1MulticastListenerSession::ListeningStop, "Stops listening to the session's multicast address now.")
PV_DOC(API::MLDv2MulticastListenerSession::MulticastListen, "Sets the session's source filter now: with Include the session listens to the listed sources
only, with Exclude to all sources but the listed ones. The mode and the texts are kept for the
getters once the server has taken them.

:param mode: ``MulticastSourceFilter_Exclude`` or ``MulticastSourceFilter_Include``.
:type mode: int
:param sources: the sources, IPv6 addresses.
:type sources: StringList
:raises ConfigError: for another mode (nothing is sent).
:raises RuntimeError: for a source that is no IPv6 address (nothing is sent).")
PV_DOC(API::MLDv2MulticastListenerSession::SourceFilterModeGet, "Returns the mode of the last ``MulticastListen``; Include before the first.

:returns: a ``MulticastSourceFilter_*`` constant (int).")
PV_DOC(API::MLDv2MulticastListenerSession::SourceListGet, "Returns the sources of the last ``MulticastListen`` as given; empty before the first.

:returns: a copy (StringList).")

namespace API {

class IGMPMemberSessionInfo;
class IGMPProtocolInfo;
class IGMPv1MemberSession;
class IGMPv2MemberSession;
class IGMPv3MemberSession;
class MLDMulticastListenerSessionInfo;
class MLDProtocolInfo;
class MLDv1MulticastListenerSession;
class MLDv2MulticastListenerSession;

class IGMPIPMulticastListen
{
public:
    IGMPIPMulticastListen(API::IGMPv3MemberSession &session);
    void SourceFilterSet(API::MulticastSourceFilter filter);
    API::MulticastSourceFilter SourceFilterGet() const;
    void MulticastSourcesSet(std::vector< std::string > sources);
    std::vector< std::string > MulticastSourcesGet() const;
    virtual ~IGMPIPMulticastListen();
};

class IGMPJoin
{
public:
    IGMPJoin(API::IGMPv1MemberSession &session);
    IGMPJoin(API::IGMPv2MemberSession &session);
    virtual ~IGMPJoin();
};

class IGMPLeave
{
public:
    IGMPLeave(API::IGMPv1MemberSession &session);
    IGMPLeave(API::IGMPv2MemberSession &session);
    virtual ~IGMPLeave();
};

%nodefaultctor IGMPProtocol;
%nodefaultdtor IGMPProtocol;
class IGMPProtocol : public API::AbstractObject
{
public:
    API::IGMPProtocolInfo *ProtocolInfoGet();
    void ProtocolInfoDestroy(API::IGMPProtocolInfo &info);
    API::IGMPv1MemberSession *SessionV1Add(std::string const &groupAddress);
    API::IGMPv2MemberSession *SessionV2Add(std::string const &groupAddress);
    API::IGMPv3MemberSession *SessionV3Add(std::string const &groupAddress);
    void SessionDestroy(API::IGMPv1MemberSession &session);
    void SessionDestroy(API::IGMPv2MemberSession &session);
    void SessionDestroy(API::IGMPv3MemberSession &session);
};

%nodefaultctor IGMPProtocolInfo;
%nodefaultdtor IGMPProtocolInfo;
class IGMPProtocolInfo : public API::AbstractRefreshableResult
{
public:
    int64_t RxGet() const;
    int64_t RxQueriesGet() const;
    int64_t RxReportsGet() const;
    int64_t RxVersion1QueriesGet() const;
    int64_t RxVersion1ReportsGet() const;
    int64_t RxVersion2QueriesGet() const;
    int64_t RxVersion2ReportsGet() const;
    int64_t RxVersion2LeavesGet() const;
    int64_t RxVersion3QueriesGet() const;
    int64_t RxVersion3ReportsGet() const;
    int64_t TxGet() const;
    int64_t TxReportsGet() const;
    int64_t TxVersion1ReportsGet() const;
    int64_t TxVersion2ReportsGet() const;
    int64_t TxVersion2LeavesGet() const;
    int64_t TxVersion3ReportsGet() const;
    int64_t RefreshTimestampGet() const;
};

%nodefaultctor IGMPMemberSession;
%nodefaultdtor IGMPMemberSession;
class IGMPMemberSession : public API::SchedulableObject
{
public:
    std::string MulticastAddressGet() const;
    API::IGMPVersion VersionGet() const;
    API::IGMPMemberSessionInfo *SessionInfoGet();
    void SessionInfoDestroy(API::IGMPMemberSessionInfo &info);
};

%nodefaultctor IGMPv1MemberSession;
%nodefaultdtor IGMPv1MemberSession;
class IGMPv1MemberSession : public API::IGMPMemberSession
{
public:
    void Join();
    void Leave();
};

%nodefaultctor IGMPv2MemberSession;
%nodefaultdtor IGMPv2MemberSession;
class IGMPv2MemberSession : public API::IGMPMemberSession
{
public:
    void Join();
    void Leave();
};

%nodefaultctor IGMPv3MemberSession;
%nodefaultdtor IGMPv3MemberSession;
class IGMPv3MemberSession : public API::IGMPMemberSession
{
public:
    void MulticastListen(API::MulticastSourceFilter filter, std::vector< std::string > const &list);
    API::MulticastSourceFilter SourceFilterModeGet() const;
    std::vector< std::string > SourceListGet() const;
};

%nodefaultctor IGMPMemberSessionInfo;
%nodefaultdtor IGMPMemberSessionInfo;
class IGMPMemberSessionInfo : public API::AbstractRefreshableResult
{
public:
    int64_t RxGet() const;
    int64_t RxQueriesGet() const;
    int64_t RxVersion1ReportsGet() const;
    int64_t RxVersion2ReportsGet() const;
    int64_t TxGet() const;
    int64_t TxVersion1ReportsGet() const;
    int64_t TxVersion2ReportsGet() const;
    int64_t TxVersion2LeavesGet() const;
    int64_t TxVersion3ReportsGet() const;
    int64_t RefreshTimestampGet() const;
};

%nodefaultctor MLDMulticastListenerSessionInfo;
%nodefaultdtor MLDMulticastListenerSessionInfo;
class MLDMulticastListenerSessionInfo : public API::AbstractRefreshableResult
{
public:
    int64_t RxGet() const;
    int64_t RxListenerQueriesGet() const;
    int64_t RxVersion1ListenerReportsGet() const;
    int64_t TxGet() const;
    int64_t TxVersion1ListenerReportsGet() const;
    int64_t TxVersion1ListenerDonesGet() const;
    int64_t TxVersion2ListenerReportsGet() const;
    int64_t RefreshTimestampGet() const;
};

%nodefaultctor MLDMulticastListenerSession;
%nodefaultdtor MLDMulticastListenerSession;
class MLDMulticastListenerSession : public API::SchedulableObject
{
public:
    std::string MulticastAddressGet() const;
    API::MLDVersion VersionGet() const;
    API::MLDMulticastListenerSessionInfo *SessionInfoGet();
    void SessionInfoDestroy(API::MLDMulticastListenerSessionInfo &info);
};

%nodefaultctor MLDProtocol;
%nodefaultdtor MLDProtocol;
class MLDProtocol : public API::AbstractObject
{
public:
    API::MLDProtocolInfo *ProtocolInfoGet();
    void ProtocolInfoDestroy(API::MLDProtocolInfo &info);
    API::MLDv1MulticastListenerSession *SessionV1Add(std::string const &address);
    API::MLDv2MulticastListenerSession *SessionV2Add(std::string const &address);
    void SessionDestroy(API::MLDv1MulticastListenerSession &session);
    void SessionDestroy(API::MLDv2MulticastListenerSession &session);
};

%nodefaultctor MLDProtocolInfo;
%nodefaultdtor MLDProtocolInfo;
class MLDProtocolInfo : public API::AbstractRefreshableResult
{
public:
    int64_t RxGet() const;
    int64_t RxListenerQueriesGet() const;
    int64_t RxListenerReportsGet() const;
    int64_t RxVersion1ListenerQueriesGet() const;
    int64_t RxVersion1ListenerReportsGet() const;
    int64_t RxVersion1ListenerDonesGet() const;
    int64_t RxVersion2ListenerQueriesGet() const;
    int64_t RxVersion2ListenerReportsGet() const;
    int64_t TxGet() const;
    int64_t TxListenerReportsGet() const;
    int64_t TxVersion1ListenerReportsGet() const;
    int64_t TxVersion1ListenerDonesGet() const;
    int64_t TxVersion2ListenerReportsGet() const;
    int64_t RefreshTimestampGet() const;
};

%nodefaultctor MLDv1MulticastListenerSession;
%nodefaultdtor MLDv1MulticastListenerSession;
class MLDv1MulticastListenerSession : public API::MLDMulticastListenerSession
{
public:
    void ListeningStart();
    void ListeningStop();
};

class MLDv1StartListening
{
public:
    MLDv1StartListening(API::MLDv1MulticastListenerSession &session);
    virtual ~MLDv1StartListening();
};

class MLDv1StopListening
{
public:
    MLDv1StopListening(API::MLDv1MulticastListenerSession &session);
    virtual ~MLDv1StopListening();
};

%nodefaultctor MLDv2MulticastListenerSession;
%nodefaultdtor MLDv2MulticastListenerSession;
class MLDv2MulticastListenerSession : public API::MLDMulticastListenerSession
{
public:
    void MulticastListen(API::MulticastSourceFilter mode, std::vector< std::string > const &sources);
    API::MulticastSourceFilter SourceFilterModeGet() const;
    std::vector< std::string > SourceListGet() const;
};

class MLDv2IPMulticastListen
{
public:
    MLDv2IPMulticastListen(API::MLDv2MulticastListenerSession &session);
    void SourceFilterSet(API::MulticastSourceFilter filter);
    API::MulticastSourceFilter SourceFilterGet() const;
    void MulticastSourcesSet(std::vector< std::string > sources);
    std::vector< std::string > MulticastSourcesGet() const;
    virtual ~MLDv2IPMulticastListen();
};

}
