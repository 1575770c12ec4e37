/* Captures of the frames a port receives: the capture itself (made and removed by its port), its
 * one result snapshot with the downloaded frames and the two pcap saves, and the frames. A frame
 * can also be built from a script under any object, which lists it but does not own it; the
 * module holds such a frame for the handle the constructor returns, and it goes with that object
 * or when that handle is collected (there is no delete function). A frame's bytes are handed out
 * as a copy. */

%{
#include "Capture.h"
#include "CaptureRawPacket.h"
#include "CaptureResultSnapshot.h"
#include "CapturedFrame.h"
%}

/* The bytes of a new frame: only a Buffer. */
PV_STRICT_CONTAINER(std::vector< uint8_t,std::allocator< uint8_t > >)

/* A frame that a script builds (new_CapturedFrame) is held by the module for the owning handle the
 * constructor returns (LiveObjects::Keep): it goes with the object it was built under, or when that
 * handle is collected, whichever comes first. Collection reaches the frame through the destroy
 * function of the frame type's entry in the type table, which the first handle gives it (the class
 * has no delete function, and the method table gains none): without it, each handle printed "no
 * destructor found" and the frame was never freed. The handles of a snapshot's frames own nothing:
 * collection never calls it for them. */
%header %{
/* The destroy of a frame's owning handle: the handle lets go of its frame. */
SWIGINTERN PyObject *PvLetGoOfBuiltFrame(PyObject *, PyObject *handle)
{
    SwigPyObject *const owner = reinterpret_cast<SwigPyObject *>(handle);
    const API::WithBackReference *const frame = static_cast<API::CapturedFrame *>(owner->ptr);
    PythonBinding::LiveObjects::Instance().Release(frame, owner->identity);
    return SWIG_Py_Void();
}

/* Gives the frame type's entry the destroy: to the client data of the registered class, or, before
 * the class registers (a script that imports only _packetvane), to client data of its own, whose
 * Python type is that of the handles themselves, so that the runtime still makes bare handles (no
 * proxy) for the frames it hands out, as for a type without a class. True when it has it; false
 * with the Python exception set. */
SWIGINTERN bool PvGiveFramesTheirDestroy(swig_type_info *type)
{
    static PyMethodDef method = {"PvLetGoOfBuiltFrame", PvLetGoOfBuiltFrame, METH_O, 0};
    static PyObject *destroy = 0;
    static SwigPyClientData classless = {0, 0, 0, 0, 0, 0, 0};
    if (destroy == 0 && (destroy = PyCFunction_New(&method, 0)) == 0)
        return false;
    SwigPyClientData *data = static_cast<SwigPyClientData *>(type->clientdata);
    if (data == 0) {
        classless.pytype = SwigPyObject_type();
        data = &classless;
        type->clientdata = data;
    }
    if (data->destroy == 0) {
        Py_INCREF(destroy);
        data->destroy = destroy;
        data->delargs = 0;
    }
    return true;
}

/* The registration of a class replaces its type's client data: that of the frame's class gets the
 * destroy too, so that the handles made before it still let go of their frames. */
SWIGINTERN void PvTypeNewClientData(swig_type_info *type, void *data)
{
    SWIG_TypeNewClientData(type, data);
    if (type == SWIGTYPE_p_API__CapturedFrame && !PvGiveFramesTheirDestroy(type))
        PyErr_Clear(); /* the next new frame gives it again */
}
#define SWIG_TypeNewClientData PvTypeNewClientData

/* The owning handle that new_CapturedFrame returns for the new frame under `parent`, recording the
 * frame's identity. Deletes the frame and returns null with the Python exception set when the
 * module cannot hold it. */
SWIGINTERN PyObject *PvBuiltFrameHandle(API::CapturedFrame *frame, const API::AbstractObject &parent,
                                        swig_type_info *type)
{
    PythonBinding::LiveObjects &live = PythonBinding::LiveObjects::Instance();
    const PythonBinding::LiveObjects::Identity identity = live.Follow(frame);
    if (identity == PythonBinding::LiveObjects::NoIdentity || !PvGiveFramesTheirDestroy(type)
        || !live.Keep(*frame, parent)) {
        delete frame;
        if (!PyErr_Occurred())
            PyErr_NoMemory();
        return 0;
    }
    PyObject *const handle = SwigPyObject_New(frame, type, SWIG_POINTER_OWN);
    if (handle == 0) {
        delete frame;
        return 0;
    }
    reinterpret_cast<SwigPyObject *>(handle)->identity = identity;
    return handle;
}
%}

%typemap(out, noblock=1) API::CapturedFrame *CapturedFrame {
  $result = PvBuiltFrameHandle($1, *arg1, $descriptor);
  if (!$result)
    SWIG_fail;
}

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
own it. The frame goes with that object, or once the last reference to the new frame goes;
afterwards its calls raise ReferenceError.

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
