/* The receive side of a test: the analysers and captures that look at the frames a port or an
 * endpoint receives. Their owner makes and removes them; none has a constructor or a delete
 * function here. */

%{
#include "Rx.h"
#include "TaggedRx.h"
%}

PV_DOC(API::Rx::FilterSet, ":meta private:

Applies a filter text to the receive object, as its own class does it.

:param filter: the filter text, compiled by the server.
:type filter: str")
PV_DOC(API::Rx::FilterGet, ":meta private:

Returns the receive object's filter text.

:returns: str.")

PV_DOC(API::TaggedRx::FrameTagGet, "Returns the tag the analyser looks for in the frames it counts; the same object on every call.

:returns: the receive tag (FrameTagRx), owned by the analyser.")
PV_DOC(API::TaggedRx::FrameTagSet, "Makes the analyser expect a transmit tag: copies its format, metrics and position, in that
order (an equal format is not sent again).

:param tag: a transmit tag of the analyser's kind (time stamp for latency, sequence number for
    out-of-sequence detection).
:type tag: FrameTagTx
:raises ConfigError: for a tag of the other kind; nothing is changed then.

Example::

    tag = frame.FrameTagTimeGet()
    tag.Enable(True)
    latency.FrameTagSet(tag)")
PV_DOC(API::TaggedRx::FrameTagDefaultSet, "Puts the receive tag's format, metrics and position back to the server's defaults, in that
order.")

namespace API {

%nodefaultctor Rx;
%nodefaultdtor Rx;
class Rx : public API::AbstractObject
{
public:
    virtual void FilterSet(std::string const &filter) = 0;
    virtual std::string FilterGet() const = 0;
};

class FrameTagRx;
class FrameTagTx;

%nodefaultctor TaggedRx;
%nodefaultdtor TaggedRx;
class TaggedRx : public API::Rx
{
public:
    API::FrameTagRx *FrameTagGet();
    void FrameTagSet(API::FrameTagTx &tag);
    void FrameTagDefaultSet();
};

} // namespace API
