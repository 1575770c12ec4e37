/* The transmit streams of a wireless endpoint and their frames. The endpoint owns its streams
 * (WirelessEndpoint.TxStreamAdd), a stream its frames and results, a frame its tag and results;
 * none of them has a constructor or a delete function here. The endpoint's scenario runs the
 * streams: they have no start, stop, status or modifiers. An object that its owner removes or
 * replaces (the stream's snapshot at every refresh of the stream) is refused from then on. */

%{
#include "FrameMobile.h"
#include "FrameResultHistory.h"
#include "FrameResultSnapshot.h"
#include "FrameTagTx.h"
#include "StreamMobile.h"
#include "StreamResultHistory.h"
#include "StreamResultSnapshot.h"
#include "WirelessEndpoint.h"
%}

/* The endpoint's stream list (declared with the endpoint). */
PV_DOC(API::WirelessEndpoint::TxStreamAdd, "Adds a transmit stream to the endpoint. Blocks until the hub has made it.

:returns: the stream (StreamMobile), owned by the endpoint.

Example::

    stream = endpoint.TxStreamAdd()
    stream.DestinationAddressSet(\"192.0.2.1\")
    stream.DestinationPortSet(4000)")
PV_DOC(API::WirelessEndpoint::TxStreamGet, "Returns the endpoint's transmit streams in the order they were added.

:returns: a copy of the list taken now (StreamMobileList); the streams belong to the endpoint.")
PV_DOC(API::WirelessEndpoint::TxStreamRemove, "Removes a transmit stream and its frames from the endpoint (and from the hub); a stream of
another endpoint is ignored. The stream's handles are refused afterwards.

:param stream: the stream.
:type stream: StreamMobile")

/* Streams. */
PV_DOC(API::StreamMobile::NumberOfFramesGet, "Returns the number of frames the stream sends, as last set (100 on a new stream).

:returns: the count (int).")
PV_DOC(API::StreamMobile::NumberOfFramesSet, "Sets the number of frames the stream sends during the scenario. Blocks until the hub has taken
it.

:param frames: the count.
:type frames: int")
PV_DOC(API::StreamMobile::InterFrameGapGet, "Returns the gap between two frames, as last set (10 ms on a new stream).

:returns: nanoseconds (int).")
PV_DOC(API::StreamMobile::InterFrameGapSet, "Sets the gap between two frames. Blocks until the hub has taken it.

:param nanoseconds: the gap.
:type nanoseconds: int")
PV_DOC(API::StreamMobile::InitialTimeToWaitGet, "Returns the wait from the start of the scenario to the first frame, as last set (0 on a new
stream).

:returns: nanoseconds (int).")
PV_DOC(API::StreamMobile::InitialTimeToWaitSet, "Sets the wait from the start of the scenario to the first frame. Blocks until the hub has taken
it.

:param nanoseconds: the wait.
:type nanoseconds: int")
PV_DOC(API::StreamMobile::ResultClear, "Zeroes the stream's counters on the hub, then empties the snapshot and the history held
locally (samples read before are gone).")
PV_DOC(API::StreamMobile::ResultGet, "Returns the stream's transmit counters, fetching them on the first call. Every call returns the
same result object until the stream itself is refreshed (``Refresh``, ``DescriptionGet``), which
replaces it by a new one: handles of the old one are refused from then on.

:returns: the snapshot (StreamResultSnapshot), owned by the stream.

Example::

    stream.Refresh()
    print(stream.ResultGet().PacketCountGet())")
PV_DOC(API::StreamMobile::ResultHistoryGet, "Returns the stream's sampled transmit counters, fetching them on the first call. Every call
returns the same history object.

:returns: the history (StreamResultHistory), owned by the stream.")
PV_DOC(API::StreamMobile::FrameAdd, "Adds a frame to the stream. Blocks until the hub has made it.

:returns: the frame (FrameMobile), owned by the stream.

Example::

    frame = stream.FrameAdd()
    frame.PayloadSet(\"01 02 03 04\")")
PV_DOC(API::StreamMobile::FrameGet, "Returns the stream's frames in the order they were added.

:returns: a copy of the list taken now (FrameMobileList); the frames belong to the stream.")
PV_DOC(API::StreamMobile::SourcePortSet, "Sets the UDP source port, 1 to 65535. Blocks until the hub has taken it.

:param port: the port.
:type port: int
:raises RuntimeError: for a port below 1 (nothing is sent); a port above 65535 is left to the
    hub.")
PV_DOC(API::StreamMobile::SourcePortGet, "Returns the UDP source port; asked from the hub while none is known.

:returns: the port (int); 0 while the hub holds none.")
PV_DOC(API::StreamMobile::DestinationAddressSet, "Sets the destination address, an IPv4 or IPv6 address text, which the hub judges. Blocks until
the hub has taken it.

:param address: the address.
:type address: str")
PV_DOC(API::StreamMobile::DestinationAddressGet, "Returns the destination address; asked from the hub while none is known.

:returns: the address (str); empty while the hub holds none.")
PV_DOC(API::StreamMobile::DestinationPortSet, "Sets the UDP destination port, 1 to 65535. Blocks until the hub has taken it.

:param port: the port.
:type port: int
:raises RuntimeError: for a port below 1 (nothing is sent); a port above 65535 is left to the
    hub.")
PV_DOC(API::StreamMobile::DestinationPortGet, "Returns the UDP destination port; asked from the hub while none is known.

:returns: the port (int); 0 while the hub holds none.")
PV_DOC(API::StreamMobile::TypeOfServiceGet, "Returns the IP type-of-service byte, as last set (0 on a new stream).

:returns: the value (int).")
PV_DOC(API::StreamMobile::TypeOfServiceSet, "Sets the IP type-of-service byte, sent unchecked. Blocks until the hub has taken it.

:param tos: the value.
:type tos: int")

/* Frames. */
PV_DOC(API::FrameMobile::FrameTagTimeGet, "Returns the frame's time-stamp tag, made (switched off) on the first call; every call returns
the same tag. The frame has no sequence-number tag.

:returns: the tag (FrameTagTx), owned by the frame.")
PV_DOC(API::FrameMobile::PayloadSet, "Sets the UDP payload as hexadecimal text (blanks, tabs and \"0x\" are ignored; either case).
The payload is held before it is sent: one the hub refuses is still the one held.

:param text: the bytes, two hexadecimal digits each.
:type text: str
:raises RuntimeError: for an odd number of digits or a character that is no hexadecimal digit
    (nothing changes then).

Example::

    frame.PayloadSet(\"0x01 0x02 0x03\")")
PV_DOC(API::FrameMobile::PayloadGet, "Returns the payload as last set, two lowercase hexadecimal digits per byte (a new frame holds
60 zero bytes).

:returns: the text (str).")
PV_DOC(API::FrameMobile::StreamGet, ":meta private:")
PV_DOC(API::FrameMobile::ResultClear, "Zeroes the frame's counters on the hub, then empties the history and the snapshot held
locally.")
PV_DOC(API::FrameMobile::ResultGet, "Returns the frame's transmit counters, fetching them on the first call. Every call returns the
same result object.

:returns: the snapshot (FrameResultSnapshot), owned by the frame.")
PV_DOC(API::FrameMobile::ResultHistoryGet, "Returns the frame's sampled transmit counters, fetching them on the first call. Every call
returns the same history object.

:returns: the history (FrameResultHistory), owned by the frame.")

namespace API {

class FrameMobile;
class FrameResultHistory;
class FrameResultSnapshot;
class FrameTagTx;
class StreamResultHistory;
class StreamResultSnapshot;

%nodefaultctor StreamMobile;
%nodefaultdtor StreamMobile;
class StreamMobile : public API::AbstractObject
{
public:
    virtual int64_t NumberOfFramesGet() const;
    virtual void NumberOfFramesSet(int64 frames);
    virtual int64_t InterFrameGapGet() const;
    virtual void InterFrameGapSet(int64 nanoseconds);
    virtual int64_t InitialTimeToWaitGet() const;
    virtual void InitialTimeToWaitSet(int64 nanoseconds);
    virtual void ResultClear();
    virtual API::StreamResultSnapshot *ResultGet();
    virtual API::StreamResultHistory *ResultHistoryGet();
    API::FrameMobile *FrameAdd();
    std::vector< API::FrameMobile * > FrameGet();
    void FrameDestroy(API::FrameMobile &frame);
    void SourcePortSet(int32_t port);
    int SourcePortGet() const;
    void DestinationAddressSet(std::string const &address);
    std::string DestinationAddressGet() const;
    void DestinationPortSet(int32_t port);
    int DestinationPortGet() const;
    int TypeOfServiceGet() const;
    void TypeOfServiceSet(int32_t tos);
};

%nodefaultctor FrameMobile;
%nodefaultdtor FrameMobile;
class FrameMobile : public API::AbstractObject
{
public:
    API::FrameTagTx *FrameTagTimeGet();
    void PayloadSet(std::string const &text);
    std::string PayloadGet() const;
    API::StreamMobile *StreamGet();
    void ResultClear();
    API::FrameResultSnapshot *ResultGet();
    API::FrameResultHistory *ResultHistoryGet();
};

}
