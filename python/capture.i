/* Captures of the frames a port receives: the capture itself (made and removed by its port), its
 * one result snapshot with the downloaded frames and the two pcap saves, and the frames. A frame
 * can also be built from a script under any object; such a frame belongs to nobody and has no
 * delete function. A frame's bytes are handed out as a copy. */

%{
#include "Capture.h"
#include "CaptureRawPacket.h"
#include "CaptureResultSnapshot.h"
#include "CapturedFrame.h"
%}

/* The bytes of a new frame: only a Buffer. */
PV_STRICT_CONTAINER(std::vector< uint8_t,std::allocator< uint8_t > >)

PV_DOC(API::CaptureRawPacket::FilterSet, "Gives the capture a BPF filter, compiled by the traffic server. Blocks until the server has
answered.

:param bpf: the filter text, such as \"udp port 53\"; the empty text captures everything.
:type bpf: str
:raises ConfigError: when the server cannot compile the text; the filter stays as it was.")
PV_DOC(API::CaptureRawPacket::FilterGet, "Returns the filter text the server last accepted; empty at first.

:returns: str.")
PV_DOC(API::CaptureRawPacket::FileNameRemoteGet, "Returns the name of the file the traffic server keeps the capture in; sends nothing.

:returns: \"Capture_<identifier>.out\" (str).")
PV_DOC(API::CaptureRawPacket::Start, "Starts capturing; an existing result snapshot is emptied (its frames and counters, and the
frames the server holds). Starting a running capture is no error.")
PV_DOC(API::CaptureRawPacket::Stop, "Stops capturing. Stopping a stopped capture is no error.")
PV_DOC(API::CaptureRawPacket::ResultGet, "Returns the capture's result snapshot; the first call makes it and downloads the counters and
every frame. Every call returns the same snapshot; refresh it to fetch newer frames.

:returns: the snapshot (CaptureResultSnapshot), owned by the capture.

Example::

    capture = port.RxCaptureBasicAdd()
    capture.Start()
    ...
    capture.Stop()
    capture.ResultGet().PcapSave(\"received.pcap\")")

PV_DOC(API::CaptureResultSnapshot::Clear, "Deletes the frames held and those the traffic server holds, and empties the counters until
the next refresh. Frames, their buffers and frame lists taken before must not be used
afterwards.")
PV_DOC(API::CaptureResultSnapshot::PacketCountGet, "Returns the number of frames the server had captured at the last refresh.

:returns: int.
:raises DomainError: when the server reported no such counter (also after Clear).")
PV_DOC(API::CaptureResultSnapshot::ByteCountGet, "Returns the number of bytes the server had captured at the last refresh.

:returns: int.
:raises DomainError: when the server reported no such counter (also after Clear).")
PV_DOC(API::CaptureResultSnapshot::ErrorCountGet, "Returns the number of captured frames with a wrong CRC at the last refresh.

:returns: int.
:raises DomainError: when the server reported no such counter (also after Clear).")
PV_DOC(API::CaptureResultSnapshot::CaptureDurationGet, "Returns how long the capture had run at the last refresh.

:returns: nanoseconds (int).
:raises DomainError: when the server reported no such counter (also after Clear).")
PV_DOC(API::CaptureResultSnapshot::StateNameGet, "Returns the capture's state at the last refresh.

:returns: \"unknown\", \"unavailable\", \"inactive\", \"active\" or \"invalid\" (str).
:raises DomainError: when the server reported no state (also after Clear).")
PV_DOC(API::CaptureResultSnapshot::FramesGet, "Returns the frames held, in download order.

:returns: a copy (CapturedFrameList); its frames belong to the snapshot.")
PV_DOC(API::CaptureResultSnapshot::FramesGetByIndex, "Returns one frame held.

:param index: the position in download order, from 0.
:type index: int
:returns: the frame (CapturedFrame), owned by the snapshot.
:raises ConfigError: for an index at or past the number of frames held.")
PV_DOC(API::CaptureResultSnapshot::PcapLastFileNameGet, "Returns the path of the last successful pcap save; empty before one.

:returns: str.")
PV_DOC(API::CaptureResultSnapshot::PcapSave, "Writes the frames held to a pcap file with microsecond timestamps (replacing a file there);
sends nothing.

:param path: the file's path.
:type path: str
:raises ConfigError: when the file cannot be opened (\"Invalid argument: Could not open <path>\")
    or written (\"System error: <path>: <reason>\"); the last save path stays then.")
PV_DOC(API::CaptureResultSnapshot::PcapNanoSave, "Writes the frames held to a pcap file with nanosecond timestamps (replacing a file there);
sends nothing.

:param path: the file's path.
:type path: str
:raises ConfigError: when the file cannot be opened (\"Invalid argument: Could not open <path>\")
    or written (\"System error: <path>: <reason>\"); the last save path stays then.")
PV_DOC(API::CaptureResultSnapshot::RefreshTimestampGet, "Returns the server time of the last frames reply; 0 before the first.

:returns: nanoseconds (int).")

PV_DOC(API::CapturedFrame::CapturedFrame, "Builds a frame under an object of the library, which lists it among its children but does not
own it: nothing deletes it.

:param parent: any object of the library.
:param timestamp: the capture time, nanoseconds.
:type timestamp: int
:param bytes: the frame's bytes (copied).
:type bytes: Buffer")
PV_DOC(API::CapturedFrame::BufferGet, "Returns a copy of the frame's bytes.

:returns: Buffer.")
PV_DOC(API::CapturedFrame::LengthGet, "Returns the number of bytes of the frame, without its CRC.

:returns: int.")
PV_DOC(API::CapturedFrame::TimestampGet, "Returns the capture time of the frame on the server's clock.

:returns: nanoseconds (int).")
PV_DOC(API::CapturedFrame::BytesGet, "Returns the frame's bytes as two lower-case hexadecimal digits each.

:returns: str, such as \"00ab\".")

namespace API {

class CaptureResultSnapshot;

%nodefaultctor Capture;
%nodefaultdtor Capture;
class Capture : public API::Rx
{
public:
    virtual std::string FileNameRemoteGet() = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual API::CaptureResultSnapshot &ResultGet() = 0;
};

%nodefaultctor CaptureRawPacket;
%nodefaultdtor CaptureRawPacket;
class CaptureRawPacket : public API::Capture
{
public:
    virtual void FilterSet(std::string const &bpf);
    virtual std::string FilterGet() const;
    virtual std::string FileNameRemoteGet();
    virtual void Start();
    virtual void Stop();
    virtual API::CaptureResultSnapshot &ResultGet();
};

%nodefaultctor CaptureResultSnapshot;
%nodefaultdtor CaptureResultSnapshot;
class CaptureResultSnapshot : public API::AbstractRefreshableResult
{
public:
    void Clear();
    long long PacketCountGet() const;
    long long ByteCountGet() const;
    long long ErrorCountGet() const;
    long long CaptureDurationGet() const;
    std::string StateNameGet() const;
    std::vector< API::CapturedFrame * > FramesGet();
    API::CapturedFrame *FramesGetByIndex(size_t index);
    std::string const &PcapLastFileNameGet() const;
    void PcapSave(std::string path);
    void PcapNanoSave(std::string path);
    long long RefreshTimestampGet() const;
};

%nodefaultdtor CapturedFrame;
class CapturedFrame : public API::AbstractObject
{
public:
    CapturedFrame(API::AbstractObject &parent, int64_t timestamp, std::vector< uint8_t,std::allocator< uint8_t > > bytes);
    std::vector< uint8_t,std::allocator< uint8_t > > BufferGet() const;
    size_t LengthGet() const;
    int64_t TimestampGet() const;
    std::string BytesGet() const;
};

}
