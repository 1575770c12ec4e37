/*
 * Holds the table of commands a fake traffic server knows from the start and what it answers to
 * each. FakeTrafficServer's constructor walks the rows once: it advertises each name, notes the
 * behaviour and parses the value text of Constant rows. ByName rows leave the value empty, since
 * the object store works out their reply. Where a setter is ByName but its getter Constant, as
 * with Port.SetMDL and Port.GetMDL, the getter keeps answering its row's value after a set, unless
 * a queued or canned reply or the server's remembering answers first.
 */
#include "DefaultCommands.h"

namespace pvfake {

// A row names the single form of a command. The server splits a "/Batch" request into single ones,
// so Port.GetMDL/Batch for two ports gives L[I32[1514],I32[1514]] from the one row; a row with the
// suffix in its name would replace that splitting. If a name appears twice, it is advertised once
// and the later row's behaviour and value win. A ByName row needs a name that the object store
// handles, otherwise each request for it fails with a TechnicalError, unless a reply was set up
// for the command by a test.
const std::vector<CommandRow>& DefaultCommands()
{
    // The type letters in a value text are part of the reply, so I32[1] and I64[1] are different
    // answers. S[] is a list without texts, as for IPv6.GetManualIPs, while S[""] holds one empty
    // text, as for IPv6.GetGateway. Integers of I64 from 1000000000000000000 on count as time
    // stamps when a test shifts a reply: 1700000000000000000 moves, while the interval of
    // 1000000000 and the lease time of 3600000000000 stay. Neighbouring string literals join into
    // one text, so a value split over several source lines needs its commas inside the quotes.
    static const std::vector<CommandRow> rows = {
        {"Echo", Behaviour::Echo, ""},
        {"Test.Create", Behaviour::ByName, ""},
        {"Test.Destroy", Behaviour::ByName, ""},
        {"Test.SetValue", Behaviour::ByName, ""},
        {"Test.GetValue", Behaviour::ByName, ""},
        {"Test.SetName", Behaviour::ByName, ""},
        {"Test.GetName", Behaviour::ByName, ""},

        // A traffic server with one trunk of two slots (identifiers 100, 101) and one non-trunk
        // (slot 110), no users, and the service-information queries of a current server.
        {"Server.GetInterfaces", Behaviour::Constant,
         "L[L[I64[1],I64[10],I64[100,101],S[\"trunk\"],S[\"Online\"],S[\"00:ff:00:00:00:01\"],"
         "S[\"Fake Vendor\"],S[\"Fake NIC\"]],"
         "L[I64[1],I64[11],I64[110],S[\"nontrunk\"],S[\"Online\"],S[\"00:ff:00:00:00:02\"],"
         "S[\"Fake Vendor\"],S[\"Fake NIC\"]]]"},
        {"Server.GetCurrentTimestamp", Behaviour::Constant, "I64[1700000000000000000]"},
        {"Server.GetUsers", Behaviour::Constant, "L[I64[],L[]]"},
        {"Server.StartPorts", Behaviour::Constant, "L[]"},
        {"Server.StopPorts", Behaviour::Constant, "L[]"},
        {"Server.GetServiceType", Behaviour::Constant, "S[\"Packetvane\"]"},
        {"Server.GetSeries", Behaviour::Constant, "S[\"Fake\"]"},
        {"Server.GetType", Behaviour::Constant, "S[\"Packetvane Fake\"]"},
        {"Server.GetVersion", Behaviour::Constant, "S[\"2.24.0\"]"},
        {"Server.GetMachineId", Behaviour::Constant, "S[\"fake-machine\"]"},
        {"Server.GetServiceID", Behaviour::Constant, "S[\"fake-service\"]"},
        {"Interface.GetSpeed", Behaviour::Constant, "I64[10000000000]"},
        {"Interface.GetSwitchId", Behaviour::Constant, "I64[1]"},
        {"Port.Create", Behaviour::ByName, ""},
        {"Port.Destroy", Behaviour::ByName, ""},
        // A port with the server's default MDL, cumulative counters of 10 unicast and 2
        // broadcast frames, an empty sample buffer of 10 one-second samples, and no
        // capabilities of its own.
        {"Port.GetMDL", Behaviour::Constant, "I32[1514]"},
        {"Port.GetMaximumMDL", Behaviour::Constant, "I32[9000]"},
        {"Port.SetMDL", Behaviour::ByName, ""},
        {"Port.Start", Behaviour::Constant, "L[]"},
        {"Port.Stop", Behaviour::Constant, "L[]"},
        {"Port.ResetCounters", Behaviour::Constant, "L[]"},
        {"Port.GetCounters", Behaviour::Constant,
         "L[I64[1700000000000000000],L[L[I32[100,110,120,170],I64[10,1000,1700000000000000000,1000000000]],"
         "L[I32[100,110,120,170],I64[2,128,1700000000000000000,1000000000]]]]"},
        {"Port.GetHistoryCounters", Behaviour::Constant, "L[I64[1700000000000000000],L[],L[]]"},
        {"Port.GetIntervalDuration", Behaviour::Constant, "I64[1000000000]"},
        {"Port.SetIntervalDuration", Behaviour::Constant, "L[]"},
        {"Port.GetIntervalCount", Behaviour::Constant, "I64[10]"},
        {"Port.SetIntervalCount", Behaviour::Constant, "L[]"},
        {"Port.CapabilitiesGet", Behaviour::Constant, "L[L[],L[],L[]]"},
        // The link layer: a stacking server on which every port holds one tag (the count stays 1
        // unless a test says otherwise) with the TPID 0x8100, PPPoE clients whose start gives the
        // session 4660 and whose status is "Initial", and PPP sessions whose IPCP and IPv6CP report
        // fixed addresses and interface identifiers.
        {"Port.SetMAC", Behaviour::ByName, ""},
        {"VLAN.AddVLANTag", Behaviour::Constant, "L[]"},
        {"VLAN.GetCount", Behaviour::Constant, "I32[1]"},
        {"VLAN.GetProtocolIdByIndex", Behaviour::Constant, "I32[33024]"},
        {"VLAN.SetProtocolIdByIndex", Behaviour::Constant, "L[]"},
        {"VLAN.GetIdByIndex", Behaviour::Constant, "I32[0]"},
        {"VLAN.SetIdByIndex", Behaviour::Constant, "L[]"},
        {"VLAN.GetPriorityByIndex", Behaviour::Constant, "I32[0]"},
        {"VLAN.SetPriorityByIndex", Behaviour::Constant, "L[]"},
        {"VLAN.GetDropEligibleByIndex", Behaviour::Constant, "I32[0]"},
        {"VLAN.SetDropEligibleByIndex", Behaviour::Constant, "L[]"},
        {"VLAN.GetId", Behaviour::ByName, ""},
        {"VLAN.SetId", Behaviour::ByName, ""},
        {"VLAN.GetPriority", Behaviour::ByName, ""},
        {"VLAN.SetPriority", Behaviour::ByName, ""},
        {"VLAN.GetDropEligible", Behaviour::ByName, ""},
        {"VLAN.SetDropEligible", Behaviour::ByName, ""},
        {"PPPoE.Client.Create", Behaviour::ByName, ""},
        {"PPPoE.Client.SetServiceName", Behaviour::ByName, ""},
        {"PPPoE.Client.Start", Behaviour::Constant, "I32[4660]"},
        {"PPPoE.Client.Terminate", Behaviour::Constant, "L[]"},
        {"PPPoE.Client.GetStatus", Behaviour::Constant, "I32[0]"},
        {"PPP.CreateOnTopOfPPPoE", Behaviour::ByName, ""},
        {"PPP.PAP.SetConfig", Behaviour::ByName, ""},
        {"PPP.CHAP.SetSecret", Behaviour::ByName, ""},
        {"PPP.IPv4CP.Open", Behaviour::Constant, "L[]"},
        {"PPP.IPv4CP.Close", Behaviour::Constant, "L[]"},
        {"PPP.IPv4CP.GetLocalIPAddress", Behaviour::Constant, "S[\"10.0.0.2\"]"},
        {"PPP.IPv4CP.SetLocalIPAddress", Behaviour::Constant, "L[]"},
        {"PPP.IPv4CP.GetRemoteIPAddress", Behaviour::Constant, "S[\"10.0.0.1\"]"},
        {"PPP.IPv4CP.SetLocalIPAddressPeerProvided", Behaviour::Constant, "L[]"},
        {"PPP.IPv6CP.Open", Behaviour::Constant, "L[]"},
        {"PPP.IPv6CP.Close", Behaviour::Constant, "L[]"},
        {"PPP.IPv6CP.GetLocalInterfaceId", Behaviour::Constant, "S[\"0211:22ff:fe33:4455\"]"},
        {"PPP.IPv6CP.GetRemoteInterfaceId", Behaviour::Constant, "S[\"0266:77ff:fe88:9900\"]"},
        // The IP layer: IPv4 and IPv6 protocols (every port's under the same identifier) holding
        // no address (the IPv6 gateway an empty text), resolutions that each answer one MAC
        // address.
        {"IPv4.AddIPv4Protocol", Behaviour::Constant, "I64[9000]"},
        {"IPv4.SetIP", Behaviour::Constant, "L[]"},
        {"IPv4.GetIP", Behaviour::Constant, "S[\"0.0.0.0\"]"},
        {"IPv4.SetNetmask", Behaviour::Constant, "L[]"},
        {"IPv4.GetNetmask", Behaviour::Constant, "S[\"0.0.0.0\"]"},
        {"IPv4.SetGateway", Behaviour::Constant, "L[]"},
        {"IPv4.GetGateway", Behaviour::Constant, "S[\"0.0.0.0\"]"},
        {"IPv4.ResolveIP", Behaviour::Constant, "S[\"00:ff:00:00:00:09\"]"},
        {"IPv4.SendGratuitousARPRequest", Behaviour::Constant, "L[]"},
        {"IPv4.SendGratuitousARPReply", Behaviour::Constant, "L[]"},
        {"IPv6.AddIPv6Protocol", Behaviour::Constant, "I64[9001]"},
        {"IPv6.GetLinkLocalIP", Behaviour::Constant, "S[\"fe80:0000:0000:0000:02ff:00ff:fe00:0001\"]"},
        {"IPv6.GetManualIPs", Behaviour::Constant, "S[]"},
        {"IPv6.GetStatelessIPs", Behaviour::Constant, "S[]"},
        {"IPv6.GetDHCPIPs", Behaviour::Constant, "S[]"},
        {"IPv6.AddManualIP", Behaviour::Constant, "L[]"},
        {"IPv6.RemoveManualIP", Behaviour::Constant, "L[]"},
        {"IPv6.ClearManualIPs", Behaviour::Constant, "L[]"},
        {"IPv6.GetGateway", Behaviour::Constant, "S[\"\"]"},
        {"IPv6.SetGateway", Behaviour::Constant, "L[]"},
        {"IPv6.GetRouters", Behaviour::Constant, "S[]"},
        {"IPv6.StatelessAutoconfiguration", Behaviour::Constant, "L[]"},
        {"IPv6.NeighborDiscovery", Behaviour::Constant, "S[\"00:ff:00:00:00:0a\"]"},
        {"IPv6.Resolve", Behaviour::Constant, "S[\"00:ff:00:00:00:0a\"]"},
        {"IPv6.SelectSourceAddress", Behaviour::Constant, "S[\"fe80::5\"]"},
        // DHCPv4 clients whose exchanges succeed, with a one-second discover and request timeout,
        // three retries, RFC-suggested timing, the broadcast flag set and release off; their
        // session information counts four messages each way and holds one lease with two options.
        {"DHCPv4.Create", Behaviour::ByName, ""},
        {"DHCPv4.Perform", Behaviour::Constant, "L[]"},
        {"DHCPv4.Release", Behaviour::Constant, "L[]"},
        {"DHCPv4.GetRetransmissionPolicy", Behaviour::Constant, "I32[110]"},
        {"DHCPv4.SetRetransmissionPolicy", Behaviour::ByName, ""},
        {"DHCPv4.GetBroadcastFlag", Behaviour::Constant, "I32[1]"},
        {"DHCPv4.SetBroadcastFlag", Behaviour::ByName, ""},
        {"DHCPv4.GetReleaseEnabled", Behaviour::Constant, "I32[0]"},
        {"DHCPv4.SetReleaseEnabled", Behaviour::ByName, ""},
        {"DHCPv4.GetInitialDiscoverTimeout", Behaviour::Constant, "I64[1000000000]"},
        {"DHCPv4.SetInitialDiscoverTimeout", Behaviour::ByName, ""},
        {"DHCPv4.GetMaximumDiscoverRetries", Behaviour::Constant, "I32[3]"},
        {"DHCPv4.SetMaximumDiscoverRetries", Behaviour::ByName, ""},
        {"DHCPv4.GetInitialRequestTimeout", Behaviour::Constant, "I64[1000000000]"},
        {"DHCPv4.SetInitialRequestTimeout", Behaviour::ByName, ""},
        {"DHCPv4.GetMaximumRequestRetries", Behaviour::Constant, "I32[3]"},
        {"DHCPv4.SetMaximumRequestRetries", Behaviour::ByName, ""},
        {"DHCPv4.SessionInfo.CreateSessionInfo", Behaviour::ByName, ""},
        {"DHCPv4.SessionInfo.GetCurrentStats", Behaviour::Constant,
         "L[I64[1700000000000000000],L[S[\"Rx\",\"Tx\",\"Discover.Timestamp.Last\",\"Offer.Timestamp.Last\","
         "\"Request.Timestamp.Last\",\"Ack.Timestamp.Last\"],I64[4,4,1,2,3,4]]]"},
        {"DHCPv4.SessionInfo.GetSiAddr", Behaviour::Constant, "S[\"10.0.0.1\"]"},
        {"DHCPv4.SessionInfo.GetGiAddr", Behaviour::Constant, "S[\"0.0.0.0\"]"},
        {"DHCPv4.SessionInfo.GetDHCPServerAddr", Behaviour::Constant, "S[\"10.0.0.1\"]"},
        {"DHCPv4.SessionInfo.GetLeaseTime", Behaviour::Constant, "I64[3600000000000]"},
        {"DHCPv4.SessionInfo.GetTransactionID", Behaviour::Constant, "I32[305419896]"},
        {"DHCPv4.SessionInfo.GetDHCPOptions", Behaviour::Constant, "L[I64[1,3],S[\"255.255.255.0\",\"10.0.0.1\"]]"},
        {"Schedule.SetInitialTimeToWait", Behaviour::ByName, ""},
        {"Schedule.Prepare", Behaviour::Constant, "L[]"},
        {"Schedule.Start", Behaviour::Constant, "L[]"},
        {"Schedule.Stop", Behaviour::Constant, "L[]"},
        {"Schedule.Destroy", Behaviour::ByName, ""},
    };
    // The vector is built on the first call, once even if several threads call together, and the
    // reference stays valid until the program ends. Its rows only point to string literals, which
    // live just as long. A server copies names, behaviours and parsed values into its own
    // containers, so control commands such as ADVERTISE or REPLY change that server alone, and the
    // next one built from this table starts from the same rows again.
    return rows;
}

} // namespace pvfake
