#include "DefaultCommands.h"

#include <deque>
#include <string>

namespace pvfake {

namespace {

/// The settings of the latency analysers on an endpoint, which report source address 10.8.1.2,
/// UDP ports 4096 and 4097 and a listening time of 10 s, and accept every set.
void AddLatencySettings(std::vector<CommandRow>& rows)
{
    static std::deque<std::string> names; // the rows point into these texts
    for (const char* service : {"Latency.Basic.", "Latency.Tracker."}) {
        const std::pair<const char*, const char*> settings[] = {
            {"GetFilterSourceAddress", "S[\"10.8.1.2\"]"}, {"SetFilterSourceAddress", "L[]"},
            {"GetFilterSourceUdpPort", "I32[4096]"},      {"SetFilterSourceUdpPort", "L[]"},
            {"GetFilterDestinationUdpPort", "I32[4097]"}, {"SetFilterDestinationUdpPort", "L[]"},
            {"GetDuration", "I64[10000000000]"},          {"SetDuration", "L[]"}};
        for (const auto& [name, value] : settings) {
            names.push_back(std::string(service) + name);
            rows.push_back({names.back().c_str(), Behaviour::Constant, value});
        }
    }
}

} // namespace

const std::vector<CommandRow>& HubCommands()
{
    // A current hub that holds no device for anyone, has no users and knows every endpoint
    // command; its endpoints are idle apps with a one-second heartbeat and no capabilities of
    // their own. MobileDevice.Create hands out integer handles 1, 2, ...
    static const std::vector<CommandRow> hubRows = {
        {"TWDaemon.GetCurrentTimestamp", Behaviour::Constant, "I64[1700000000000000000]"},
        {"TWDaemon.GetDevices", Behaviour::Constant, "I64[]"},
        {"TWDaemon.GetDeviceListSize", Behaviour::Constant, "I64[0]"},
        {"TWDaemon.GetRegisteredDeviceIdentifiers", Behaviour::Constant, "S[]"},
        {"TWDaemon.StartMobileDevices", Behaviour::Constant, "I64[1700000005000000000]"},
        {"TWDaemon.GetUsers", Behaviour::Constant, "L[S[],L[]]"},
        {"TWDaemon.GetType", Behaviour::Constant, "S[\"Trystwell\"]"},
        {"TWDaemon.GetSeries", Behaviour::Constant, "S[\"Fake\"]"},
        {"TWDaemon.GetVersion", Behaviour::Constant, "S[\"2.24.0\"]"},
        {"TWDaemon.GetMachineId", Behaviour::Constant, "S[\"fake-hub-machine\"]"},
        {"TWDaemon.GetServiceID", Behaviour::Constant, "S[\"fake-hub\"]"},
        {"TWDaemon.GetManagementIPAddresses", Behaviour::Constant, "S[\"127.0.0.1\"]"},
        {"MobileDevice.Create", Behaviour::ByName, ""},
        {"MobileDevice.Destroy", Behaviour::ByName, ""},
        {"MobileDevice.DeviceIdGet", Behaviour::Constant, "S[\"fake-device\"]"},
        {"MobileDevice.AppVersionGet", Behaviour::Constant, "S[\"1.0.0\"]"},
        {"MobileDevice.CapabilitiesGet", Behaviour::Constant, "L[L[],L[],L[]]"},
        {"MobileDevice.Lock", Behaviour::Constant, "L[]"},
        {"MobileDevice.TryLock", Behaviour::Constant, "I32[1]"},
        {"MobileDevice.LockGet", Behaviour::Constant, "I32[0]"},
        {"MobileDevice.LockOwnerGet", Behaviour::Constant, "S[\"\"]"},
        {"MobileDevice.LockIsOwner", Behaviour::Constant, "I32[0]"},
        {"MobileDevice.StateGet", Behaviour::Constant, "I32[200]"},
        {"MobileDevice.GetHeartbeatInterval", Behaviour::Constant, "I64[1000000000]"},
        {"MobileDevice.SetHeartbeatInterval", Behaviour::Constant, "L[]"},
        {"MobileDevice.GetHeartbeatMaxFailCount", Behaviour::Constant, "I64[3]"},
        {"MobileDevice.SetHeartbeatMaxFailCount", Behaviour::Constant, "L[]"},
        {"MobileDevice.GetHeartbeatCount", Behaviour::Constant, "I64[0]"},
        {"MobileDevice.GetHeartbeatLastTimestamp", Behaviour::Constant, "I64[1700000000000000000]"},
        {"MobileDevice.LogGet", Behaviour::Constant, "S[\"\"]"},
        {"MobileDevice.LogClear", Behaviour::Constant, "L[]"},
        {"MobileDevice.LogLevelGet", Behaviour::Constant, "I32[200]"},
        {"MobileDevice.LogLevelSet", Behaviour::Constant, "L[]"},
        {"MobileDevice.Prepare", Behaviour::Constant, "L[]"},
        {"MobileDevice.Start", Behaviour::Constant, "I64[1700000005000000000]"},
        {"MobileDevice.Stop", Behaviour::Constant, "L[]"},
        {"MobileDevice.GetResult", Behaviour::Constant, "L[]"},
        {"MobileDevice.ClearResult", Behaviour::Constant, "L[]"},
        {"MobileDevice.ScenarioDurationGet", Behaviour::Constant, "I64[60000000000]"},
        {"MobileDevice.ScenarioDurationSet", Behaviour::Constant, "L[]"},
        {"MobileDevice.GetScenarioHeartbeatInterval", Behaviour::Constant, "I64[1000000000]"},
        {"MobileDevice.SetScenarioHeartbeatInterval", Behaviour::Constant, "L[]"},
        // Device facts and network: an Android phone whose app reports no interfaces; monitors
        // are handle 100 and their histories empty. The batch form of the history is not listed.
        {"MobileDevice.DeviceBatteryLevelGet", Behaviour::Constant, "I64[80]"},
        {"MobileDevice.DeviceOsTypeGet", Behaviour::Constant, "I32[200]"},
        {"MobileDevice.DeviceOsVersionGet", Behaviour::Constant, "S[\"14\"]"},
        {"MobileDevice.DeviceTypeGet", Behaviour::Constant, "S[\"FakePhone\"]"},
        {"MobileDevice.DeviceGivenNameGet", Behaviour::Constant, "S[\"fake phone\"]"},
        {"MobileDevice.NetworkInfoExtendGet", Behaviour::Constant, "L[L[],L[],L[]]"},
        {"MobileDevice.NetworkInfoGet", Behaviour::Constant, "L[S[\"\"],S[\"\"],L[]]"},
        {"MobileDevice.DeviceIPv4Get", Behaviour::Constant, "S[\"192.0.2.10\"]"},
        {"MobileDevice.NetworkInfoMonitorCreate", Behaviour::Constant, "I64[100]"},
        {"MobileDevice.NetworkInfoMonitorDestroy", Behaviour::Constant, "L[]"},
        {"MobileDevice.NetworkInfoMonitorHistoryGet", Behaviour::Constant, "L[I64[0],L[]]"},
        {"MobileDevice.NetworkInfoMonitorIntervalDurationGet", Behaviour::Constant, "I64[1000000000]"},
        {"MobileDevice.NetworkInfoMonitorIntervalDurationSet", Behaviour::Constant, "L[]"},
        // Basic triggers on an endpoint keep the filter fields and duration they are given (one
        // never given is refused); the rest of their service is a traffic server's (below).
        {"Trigger.SetFilterSourceAddress", Behaviour::ByName, ""},
        {"Trigger.GetFilterSourceAddress", Behaviour::ByName, ""},
        {"Trigger.SetFilterSourceUdpPort", Behaviour::ByName, ""},
        {"Trigger.GetFilterSourceUdpPort", Behaviour::ByName, ""},
        {"Trigger.SetFilterDestinationUdpPort", Behaviour::ByName, ""},
        {"Trigger.GetFilterDestinationUdpPort", Behaviour::ByName, ""},
        {"Trigger.SetDuration", Behaviour::ByName, ""},
        {"Trigger.GetDuration", Behaviour::ByName, ""},
        // HTTP clients on an endpoint: no remote address known yet, port 80, a device without TCP
        // Prague, a request in the configuration state, and sessions of a ten-second GET that
        // received 300 header and 1000000 payload bytes, whose history holds no sample. The batch
        // forms are not listed.
        {"HTTP.Client.Create", Behaviour::ByName, ""},
        {"HTTP.Client.Destroy", Behaviour::ByName, ""},
        {"HTTP.Client.SetRequestSize", Behaviour::ByName, ""},
        {"HTTP.Client.SetRequestDuration", Behaviour::ByName, ""},
        {"HTTP.Client.SetRateLimit", Behaviour::ByName, ""},
        {"HTTP.Client.SetRequestInitialTimeToWait", Behaviour::ByName, ""},
        {"HTTP.Client.SetMethod", Behaviour::ByName, ""},
        {"HTTP.Client.SetLocalPort", Behaviour::ByName, ""},
        {"HTTP.Client.GetLocalPort", Behaviour::Constant, "I32[45780]"},
        {"HTTP.Client.SetRemoteAddress", Behaviour::ByName, ""},
        {"HTTP.Client.GetRemoteAddress", Behaviour::Constant, "S[\"\"]"},
        {"HTTP.Client.SetRemotePort", Behaviour::ByName, ""},
        {"HTTP.Client.GetRemotePort", Behaviour::Constant, "I32[80]"},
        {"HTTP.Client.SetTypeOfService", Behaviour::ByName, ""},
        {"HTTP.Client.SetLatencyEnabled", Behaviour::ByName, ""},
        {"HTTP.Client.EnableTcpRestart", Behaviour::Constant, "L[]"},
        {"HTTP.Client.SetPragueEnabled", Behaviour::ByName, ""},
        {"HTTP.Client.IsPragueEnabled", Behaviour::Constant, "I32[0]"},
        {"HTTP.Client.SetHistoryIntervalDuration", Behaviour::ByName, ""},
        {"HTTP.Client.GetHistoryIntervalDuration", Behaviour::Constant, "I64[1000000000]"},
        {"HTTP.Client.GetClientId", Behaviour::Constant, "S[\"mobile-client-1\"]"},
        {"HTTP.Client.GetServerId", Behaviour::Constant, "S[\"server-1\"]"},
        {"HTTP.Client.GetServerClientId", Behaviour::Constant, "S[\"server-1/mobile-client-1\"]"},
        {"HTTP.Client.GetRequestStatus", Behaviour::Constant, "I32[100]"},
        {"HTTP.SessionInfo.CreateClientInfo", Behaviour::ByName, ""},
        {"HTTP.SessionInfo.Destroy", Behaviour::ByName, ""},
        {"HTTP.SessionInfo.GetRequestType", Behaviour::Constant, "I32[2]"},
        {"HTTP.SessionInfo.GetRequestValue", Behaviour::Constant, "I64[10000000000]"},
        {"HTTP.SessionInfo.GetMethod", Behaviour::Constant, "S[\"GET\"]"},
        {"HTTP.SessionInfo.GetCumulativeSnapshot", Behaviour::Constant,
         "L[I64[1700000011000000000],L[I32[100,110,180,190],I64[1700000001000000000,10000000000,300,1000000]]]"},
        {"HTTP.SessionInfo.GetCombinedSnapshotHistory", Behaviour::Constant, "L[I64[1700000002000000000],L[],L[]]"},
        {"HTTP.SessionInfo.GetIntervalDuration", Behaviour::Constant, "I64[1000000000]"},
        {"HTTP.SessionInfo.GetBufferLength", Behaviour::Constant, "I64[10]"},
        // Streams of an endpoint and their frames: ports and address unset (0, empty); their
        // results and tags answer as those of a port's streams (borrowed below).
        {"Stream.Create", Behaviour::ByName, ""},
        {"Stream.Destroy", Behaviour::ByName, ""},
        {"Stream.SetNumberOfFrames", Behaviour::Constant, "L[]"},
        {"Stream.SetInterFrameGap", Behaviour::Constant, "L[]"},
        {"Stream.SetInitialTimeToWait", Behaviour::Constant, "L[]"},
        {"Stream.SetLocalPort", Behaviour::Constant, "L[]"},
        {"Stream.GetLocalPort", Behaviour::Constant, "I32[0]"},
        {"Stream.SetRemoteAddress", Behaviour::Constant, "L[]"},
        {"Stream.GetRemoteAddress", Behaviour::Constant, "S[\"\"]"},
        {"Stream.SetRemotePort", Behaviour::Constant, "L[]"},
        {"Stream.GetRemotePort", Behaviour::Constant, "I32[0]"},
        {"Stream.SetTypeOfService", Behaviour::Constant, "L[]"},
        {"Frame.Create", Behaviour::ByName, ""},
        {"Frame.Destroy", Behaviour::ByName, ""},
        {"Frame.SetPayload", Behaviour::Constant, "L[]"},
    };
    // The services that objects on an endpoint share with their port twins are served as a
    // traffic server serves them (creation, destruction, counters and history settings).
    static const std::vector<CommandRow> withTwins = [] {
        std::vector<CommandRow> all = hubRows;
        for (const CommandRow& row : DefaultCommands()) {
            for (const char* service : {"Trigger.", "Latency."}) {
                if (std::string(row.name).rfind(service, 0) == 0)
                    all.push_back(row);
            }
        }
        // The result and tag requests of the endpoints' streams and frames.
        for (const std::string borrowed :
             {"Stream.ClearCounters", "Stream.GetCounters", "Stream.GetHistoryCounters", "Stream.GetIntervalDuration",
              "Stream.SetIntervalDuration", "Stream.GetIntervalBufferLength", "Stream.SetIntervalBufferLength",
              "Frame.ClearCounters", "Frame.GetCumulativeSnapshot", "Frame.GetHistoryCounters",
              "Frame.GetIntervalDuration", "Frame.SetIntervalDuration", "Frame.GetIntervalBufferLength",
              "Frame.SetIntervalBufferLength", "Frame.EnableTag", "Frame.GetTagPosition", "Frame.SetTagPosition",
              "Frame.SetAutomaticTagPosition", "Frame.GetTagFormat", "Frame.GetTagMetrics"}) {
            for (const CommandRow& row : DefaultCommands()) {
                if (borrowed == row.name)
                    all.push_back(row);
            }
        }
        AddLatencySettings(all);
        return all;
    }();
    return withTwins;
}

} // namespace pvfake
