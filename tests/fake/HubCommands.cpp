#include "DefaultCommands.h"

#include <string>

namespace pvfake {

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
    // The result and tag requests of the endpoints' streams and frames answer as the traffic
    // server's do.
    static const std::vector<CommandRow> rows = [] {
        std::vector<CommandRow> all = hubRows;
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
        return all;
    }();
    return rows;
}

} // namespace pvfake
