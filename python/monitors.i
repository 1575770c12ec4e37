/* Interface monitors of a server's port-hosting slots with their snapshot, history and samples,
 * and packet dumps downloaded into local files. Monitors and dumps are made and destroyed
 * through their slot or the server; the monitor owns its snapshot and history, the history its
 * samples. None of these classes has a constructor or a delete function here. */

%{
#include <system_error>

#include "InterfaceMonitor.h"
#include "InterfaceMonitorResultData.h"
#include "InterfaceMonitorResultHistory.h"
#include "InterfaceMonitorResultSnapshot.h"
#include "PacketDump.h"
%}

/* The monitor. */
PV_DOC(API::InterfaceMonitor::Start, "Starts counting on the server. The local snapshot and history are emptied first; the server
resets its counters and samples when sampling starts. Does not wait for the server.")
PV_DOC(API::InterfaceMonitor::Stop, "Stops counting on the server; the server goes on adding empty samples to the history. Does not
wait for the server.")
PV_DOC(API::InterfaceMonitor::FilterSet, "Sets one BPF filter for received and transmitted traffic; set it while the monitor is
stopped. The server compiles the text; a text it refuses is kept all the same. Does not wait for
the server.

:param bpf: the filter, such as \"udp port 53\".
:type bpf: str")
PV_DOC(API::InterfaceMonitor::RxFilterGet, "Returns the filter last set for received traffic.

:returns: the filter (str); \"\" when none was set.")
PV_DOC(API::InterfaceMonitor::RxFilterSet, "Sets the BPF filter of received traffic only; set it while the monitor is stopped. Does not wait
for the server.

:param bpf: the filter.
:type bpf: str")
PV_DOC(API::InterfaceMonitor::TxFilterGet, "Returns the filter last set for transmitted traffic.

:returns: the filter (str); \"\" when none was set.")
PV_DOC(API::InterfaceMonitor::TxFilterSet, "Sets the BPF filter of transmitted traffic only; set it while the monitor is stopped. Does not
wait for the server.

:param bpf: the filter.
:type bpf: str")
PV_DOC(API::InterfaceMonitor::RxEnabledGet, "Returns whether received traffic is counted, as last set.

:returns: the switch (bool); True after creation.")
PV_DOC(API::InterfaceMonitor::RxEnabledSet, "Switches the counting of received traffic on or off; set it before ``Start``. Does not wait for
the server.

:param enabled: True to count.
:type enabled: bool")
PV_DOC(API::InterfaceMonitor::TxEnabledGet, "Returns whether transmitted traffic is counted, as last set.

:returns: the switch (bool); True after creation.")
PV_DOC(API::InterfaceMonitor::TxEnabledSet, "Switches the counting of transmitted traffic on or off; set it before ``Start``. Does not wait
for the server.

:param enabled: True to count.
:type enabled: bool")
PV_DOC(API::InterfaceMonitor::SamplingIntervalDurationGet, "Returns the length of one sampling interval: the value last set through the monitor or its
history, else asked from the server once.

:returns: nanoseconds (int).")
PV_DOC(API::InterfaceMonitor::SamplingIntervalDurationSet, "Sets the length of one sampling interval; set it while the monitor is stopped. A change resets
the server's pending counters. Does not wait for the server.

:param nanoseconds: the interval.
:type nanoseconds: int")
PV_DOC(API::InterfaceMonitor::SamplingBufferLengthGet, "Returns how many samples the server keeps: the value last set through the monitor or its history,
else asked from the server once.

:returns: the count (int).")
PV_DOC(API::InterfaceMonitor::SamplingBufferLengthSet, "Sets how many samples the server keeps, for the interval and the cumulative history alike; set it
while the monitor is stopped. Does not wait for the server.

:param length: the count.
:type length: int")
PV_DOC(API::InterfaceMonitor::ResultGet, "Returns the monitor's snapshot of its counters, the same one on every call; the first call
fetches the counters.

:returns: the snapshot (InterfaceMonitorResultSnapshot), owned by the monitor.

Example::

    result = monitor.ResultGet()
    result.Refresh()
    print(result.RxPacketCountGet(), result.TxPacketCountGet())")
PV_DOC(API::InterfaceMonitor::ResultHistoryGet, "Returns the monitor's history of samples, the same one on every call; the first call fetches the
samples.

:returns: the history (InterfaceMonitorResultHistory), owned by the monitor.")
PV_DOC(API::InterfaceMonitor::ResultClear, "Empties the local history and snapshot and asks the server to clear its counters. Does not wait
for the server.")

/* The counters of a snapshot (those of its last refresh) and of a sample. */
%define PV_MONITOR_COUNTER_DOCS(Class)
PV_DOC(API::Class::TimestampGet, "Returns the start of the counted period.

:returns: nanoseconds since the epoch (int); 0 when the server did not report it.")
PV_DOC(API::Class::IntervalDurationGet, "Returns the configured sampling interval.

:returns: nanoseconds (int); 0 when the server did not report it.")
PV_DOC(API::Class::RxPacketCountGet, "Returns the number of packets received.

:returns: the count (int); 0 when the server did not report it.")
PV_DOC(API::Class::RxByteCountGet, "Returns the number of bytes received.

:returns: the count (int); 0 when the server did not report it.")
PV_DOC(API::Class::RxFramesizeMaximumGet, "Returns the size of the largest frame received.

:returns: bytes (int); 0 when the server did not report it.")
PV_DOC(API::Class::RxFramesizeMinimumGet, "Returns the size of the smallest frame received.

:returns: bytes (int); 0 when the server did not report it.")
PV_DOC(API::Class::RxTimestampFirstGet, "Returns when the first frame was received.

:returns: nanoseconds since the epoch (int); 0 when the server did not report it.")
PV_DOC(API::Class::RxTimestampLastGet, "Returns when the last frame was received.

:returns: nanoseconds since the epoch (int); 0 when the server did not report it.")
PV_DOC(API::Class::TxPacketCountGet, "Returns the number of packets transmitted.

:returns: the count (int); 0 when the server did not report it.")
PV_DOC(API::Class::TxByteCountGet, "Returns the number of bytes transmitted.

:returns: the count (int); 0 when the server did not report it.")
PV_DOC(API::Class::TxFramesizeMaximumGet, "Returns the size of the largest frame transmitted.

:returns: bytes (int); 0 when the server did not report it.")
PV_DOC(API::Class::TxFramesizeMinimumGet, "Returns the size of the smallest frame transmitted.

:returns: bytes (int); 0 when the server did not report it.")
PV_DOC(API::Class::TxTimestampFirstGet, "Returns when the first frame was transmitted.

:returns: nanoseconds since the epoch (int); 0 when the server did not report it.")
PV_DOC(API::Class::TxTimestampLastGet, "Returns when the last frame was transmitted.

:returns: nanoseconds since the epoch (int); 0 when the server did not report it.")
%enddef
PV_MONITOR_COUNTER_DOCS(InterfaceMonitorResultSnapshot)
PV_MONITOR_COUNTER_DOCS(InterfaceMonitorResultData)
PV_DOC(API::InterfaceMonitorResultSnapshot::RefreshTimestampGet, "Returns when these counters were fetched from the server; 0 after the monitor's ``Start`` or
``ResultClear``.

:returns: nanoseconds since the epoch (int).")

/* The history. */
PV_DOC(API::InterfaceMonitorResultHistory::SamplingIntervalDurationGet, "Returns the length of one sampling interval: the value last set through the history or its
monitor, else asked from the server once.

:returns: nanoseconds (int).")
PV_DOC(API::InterfaceMonitorResultHistory::SamplingBufferLengthGet, "Returns how many samples the server keeps: the value last set through the history or its
monitor, else asked from the server once.

:returns: the count (int).")
PV_DOC(API::InterfaceMonitorResultHistory::SamplingIntervalDurationSet, "Sets the length of one sampling interval. The samples held locally stay. Does not wait for the
server.

:param nanoseconds: the interval.
:type nanoseconds: int")
PV_DOC(API::InterfaceMonitorResultHistory::SamplingBufferLengthSet, "Sets how many samples the server keeps. The samples held locally stay. Does not wait for the
server.

:param length: the count.
:type length: int")
PV_DOC(API::InterfaceMonitorResultHistory::Clear, "Drops every sample held locally, of both lists; samples read before are gone. Sends nothing.")
PV_DOC(API::InterfaceMonitorResultHistory::CumulativeGet, "Returns the cumulative samples (counters since counting began), oldest first. Every refresh
appends the samples it receives.

:returns: the samples (InterfaceMonitorResultDataList, given as a tuple of InterfaceMonitorResultData);
    () when there are none.")
PV_DOC(API::InterfaceMonitorResultHistory::CumulativeGetByIndex, "Returns the cumulative sample at a position, the oldest at 0.

:param index: the position.
:type index: int
:returns: the sample (InterfaceMonitorResultData).
:raises ConfigError: for a position at or past the end.")
PV_DOC(API::InterfaceMonitorResultHistory::CumulativeGetByTime, "Returns the oldest cumulative sample whose timestamp is exactly the one given.

:param timestamp: nanoseconds since the epoch.
:type timestamp: int
:returns: the sample (InterfaceMonitorResultData).
:raises ConfigError: when no sample has that timestamp.")
PV_DOC(API::InterfaceMonitorResultHistory::CumulativeLatestGet, "Returns the newest cumulative sample.

:returns: the sample (InterfaceMonitorResultData).
:raises ConfigError: when there is none.")
PV_DOC(API::InterfaceMonitorResultHistory::CumulativeLengthGet, "Returns the number of cumulative samples held.

:returns: the count (int).")
PV_DOC(API::InterfaceMonitorResultHistory::IntervalGet, "Returns the interval samples (counters of one sampling interval each), oldest first. Every
refresh appends the samples it receives.

:returns: the samples (InterfaceMonitorResultDataList, given as a tuple of InterfaceMonitorResultData);
    () when there are none.")
PV_DOC(API::InterfaceMonitorResultHistory::IntervalGetByIndex, "Returns the interval sample at a position, the oldest at 0.

:param index: the position.
:type index: int
:returns: the sample (InterfaceMonitorResultData).
:raises ConfigError: for a position at or past the end.")
PV_DOC(API::InterfaceMonitorResultHistory::IntervalGetByTime, "Returns the oldest interval sample whose timestamp is exactly the one given.

:param timestamp: nanoseconds since the epoch.
:type timestamp: int
:returns: the sample (InterfaceMonitorResultData).
:raises ConfigError: when no sample has that timestamp.")
PV_DOC(API::InterfaceMonitorResultHistory::IntervalLatestGet, "Returns the newest interval sample.

:returns: the sample (InterfaceMonitorResultData).
:raises ConfigError: when there is none.")
PV_DOC(API::InterfaceMonitorResultHistory::IntervalLengthGet, "Returns the number of interval samples held.

:returns: the count (int).")
PV_DOC(API::InterfaceMonitorResultHistory::RefreshTimestampGet, "Returns the server's time of the last refresh of the history.

:returns: nanoseconds since the epoch (int).")

/* The packet dump. */
PV_DOC(API::PacketDump::Start, "Starts the dump on the server and its download into a local file, which is created or emptied.
Does nothing while a download runs. After a Stop cut short, it first waits for the rest of that
download and closes its file, as a second Stop does (a write error is logged, not raised); cut
short in that wait, it opens and sends nothing.

:param fileName: the local file.
:type fileName: str
:raises ConfigError: when the file cannot be opened; nothing is sent then.

Example::

    dump = server.PacketDumpCreate(\"trunk-1-1\")
    dump.Start(\"/tmp/trunk-1-1.pcap\")
    # ... traffic ...
    dump.Stop()")
PV_DOC(API::PacketDump::Stop, "Stops the dump on the server and waits for its download to end (at most the rest of a
one-second pause, or 5 s for a download request the server does not answer), then closes the
file. Does nothing when no download runs. Signal handlers run while it waits: an exception they
raise ends the wait and is raised from the call: the stop went out, so the dump is stopped
(\"Status: Inactive\"), while the download goes on ending by itself; the next Stop (which then
sends nothing), Start or the removal of the dump waits for its end and closes the file.

:raises ConfigError: when writing the file failed (\"System error: <file>: <reason>\"; the download
    then ended early); the dump is stopped all the same.")
PV_DOC(API::PacketDump::FilterGet, "Returns the BPF filter of the dump as last read or set.

:returns: the filter (str).")
PV_DOC(API::PacketDump::FilterSet, "Sets the BPF filter of the dump: only packets that match it are dumped. The server compiles the
text.

:param bpf: the filter.
:type bpf: str")
PV_DOC(API::PacketDump::SnapshotLengthGet, "Returns the most bytes kept of each packet, as last read or set.

:returns: bytes (int).")
PV_DOC(API::PacketDump::SnapshotLengthSet, "Sets the most bytes kept of each packet; the server judges the value.

:param length: bytes.
:type length: int")
PV_DOC(API::PacketDump::FileNameGet, "Returns the file of the last successful start.

:returns: the name (str); \"\" before any start.")
PV_DOC(API::PacketDump::FileSizeGet, "Returns the bytes written to the file by the running download, or by the last one after a stop.

:returns: the count (int).")

namespace API {

%nodefaultctor InterfaceMonitor;
%nodefaultdtor InterfaceMonitor;
class InterfaceMonitor : public API::AbstractObject
{
public:
    void Start();
    void Stop();
    void FilterSet(std::string const &bpf);
    std::string RxFilterGet() const;
    void RxFilterSet(std::string const &bpf);
    std::string TxFilterGet() const;
    void TxFilterSet(std::string const &bpf);
    bool RxEnabledGet() const;
    void RxEnabledSet(bool enabled);
    bool TxEnabledGet() const;
    void TxEnabledSet(bool enabled);
    int64_t SamplingIntervalDurationGet() const;
    void SamplingIntervalDurationSet(int64_t nanoseconds);
    int64_t SamplingBufferLengthGet() const;
    void SamplingBufferLengthSet(int64_t length);
    API::InterfaceMonitorResultSnapshot *ResultGet();
    API::InterfaceMonitorResultHistory *ResultHistoryGet();
    void ResultClear();
};

%nodefaultctor InterfaceMonitorResultSnapshot;
%nodefaultdtor InterfaceMonitorResultSnapshot;
class InterfaceMonitorResultSnapshot : public API::AbstractRefreshableResult
{
public:
    int64_t TimestampGet() const;
    int64_t IntervalDurationGet() const;
    int64_t RxPacketCountGet() const;
    int64_t RxByteCountGet() const;
    int64_t RxFramesizeMaximumGet() const;
    int64_t RxFramesizeMinimumGet() const;
    int64_t RxTimestampFirstGet() const;
    int64_t RxTimestampLastGet() const;
    int64_t TxPacketCountGet() const;
    int64_t TxByteCountGet() const;
    int64_t TxFramesizeMaximumGet() const;
    int64_t TxFramesizeMinimumGet() const;
    int64_t TxTimestampFirstGet() const;
    int64_t TxTimestampLastGet() const;
    int64_t RefreshTimestampGet() const;
};

%nodefaultctor InterfaceMonitorResultData;
%nodefaultdtor InterfaceMonitorResultData;
class InterfaceMonitorResultData : public API::AbstractObject
{
public:
    int64_t TimestampGet() const;
    int64_t IntervalDurationGet() const;
    int64_t RxPacketCountGet() const;
    int64_t RxByteCountGet() const;
    int64_t RxFramesizeMaximumGet() const;
    int64_t RxFramesizeMinimumGet() const;
    int64_t RxTimestampFirstGet() const;
    int64_t RxTimestampLastGet() const;
    int64_t TxPacketCountGet() const;
    int64_t TxByteCountGet() const;
    int64_t TxFramesizeMaximumGet() const;
    int64_t TxFramesizeMinimumGet() const;
    int64_t TxTimestampFirstGet() const;
    int64_t TxTimestampLastGet() const;
};

}

/* The list class of samples. Its operations report their own errors, like those of every other
 * container class, under the container guard instead of the library guard. */
PV_CONTAINER_GUARD
PV_VECTOR_BARE(InterfaceMonitorResultDataList, API::InterfaceMonitorResultData *)
PV_STRICT_OBJECT_VECTOR(std::vector< API::InterfaceMonitorResultData * >)
PV_LIBRARY_GUARD

PV_SAMPLE_TUPLE(API::InterfaceMonitorResultData, CumulativeGet)
PV_SAMPLE_TUPLE(API::InterfaceMonitorResultData, IntervalGet)

namespace API {

%nodefaultctor InterfaceMonitorResultHistory;
%nodefaultdtor InterfaceMonitorResultHistory;
class InterfaceMonitorResultHistory : public API::AbstractRefreshableResult
{
public:
    int64_t SamplingIntervalDurationGet() const;
    int64_t SamplingBufferLengthGet() const;
    void SamplingIntervalDurationSet(int64_t nanoseconds);
    void SamplingBufferLengthSet(int64_t length);
    void Clear();
    std::vector< API::InterfaceMonitorResultData * > CumulativeGet() const;
    API::InterfaceMonitorResultData *CumulativeGetByIndex(size_t index) const;
    API::InterfaceMonitorResultData *CumulativeGetByTime(std::int64_t timestamp) const;
    API::InterfaceMonitorResultData *CumulativeLatestGet() const;
    size_t CumulativeLengthGet() const;
    std::vector< API::InterfaceMonitorResultData * > IntervalGet() const;
    API::InterfaceMonitorResultData *IntervalGetByIndex(size_t index) const;
    API::InterfaceMonitorResultData *IntervalGetByTime(std::int64_t timestamp) const;
    API::InterfaceMonitorResultData *IntervalLatestGet() const;
    size_t IntervalLengthGet() const;
    int64_t RefreshTimestampGet() const;
};

}

namespace API {

%nodefaultctor PacketDump;
%nodefaultdtor PacketDump;
class PacketDump : public API::AbstractObject
{
public:
    void Start(std::string const &fileName);
    void Stop();
    std::string FilterGet() const;
    void FilterSet(std::string const &bpf);
    int SnapshotLengthGet() const;
    void SnapshotLengthSet(int32_t length);
    std::string FileNameGet() const;
    int64_t FileSizeGet() const;
};

}
