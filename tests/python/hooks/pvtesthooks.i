/* Test hooks for the Python tests of _packetvane (see TestHooks.h). The module follows the same
 * conversion rules as _packetvane and shares its wrapper type table. */

%module pvtesthooks

/* The library lives in _packetvane: its symbols are made visible to this module before it
 * loads. */
%pythonbegin %{
import ctypes as _ctypes
import os as _os

import _packetvane as _library

_ctypes.CDLL(_library.__file__, mode=_os.RTLD_GLOBAL | _os.RTLD_NOLOAD)
%}

%include "conventions.i"
%include "liveness.i"

/* The vector template only, so that vector types are named as in _packetvane; the container
 * classes themselves are _packetvane's. */
namespace std {
template <class T> class allocator;
template <class T, class Alloc = std::allocator< T > > class vector;
}

%{
#include "TestHooks.h"

namespace PvTest {

/// Points a script's handle where `occupant` starts, keeping the identity the handle recorded:
/// what the handle holds once the library has built `occupant` in the memory of the object the
/// handle was made for, without counting on the allocator to reuse it. Returns the address of the
/// handle's AbstractObject part (AddressGet's measure), which is then the occupant's. Throws
/// std::invalid_argument for anything but a handle, std::logic_error when the handle's class has
/// its AbstractObject part elsewhere (the library's objects start with it).
inline int64 HandleOccupy(PyObject *object, API::AbstractObject &occupant)
{
    SwigPyObject *const handle = PvHandleOf(object);
    if (handle == 0)
        throw std::invalid_argument("not a handle");
    void *const start = dynamic_cast<void *>(&occupant);
    if (PvLibraryObject(start, handle->ty) != &occupant)
        throw std::logic_error("the handle's AbstractObject part does not fall on the occupant's");
    handle->ptr = start;
    return AddressGet(occupant);
}

} // namespace PvTest
%}

namespace API {
/* Declared only: objects of these types are the ones _packetvane wraps. */
class AbstractObject;
class AbstractRefreshableResult;
class Capability;
class PacketvanePort;
class PacketvaneServer;
class SchedulableObject;
class Schedule;
class Trystwell;

/* Values that only the library makes; here they can be made and released. */
%nodefaultctor DataSize;
class DataSize
{
public:
    ~DataSize();
};
%nodefaultctor Duration;
class Duration
{
public:
    ~Duration();
};
}

PV_STRICT_CONTAINER(std::vector< std::string >)

/* Errors of the hooks are RuntimeError with their text; anything else (the end of an interrupted
 * wait, whose Python exception is pending) as _packetvane raises it. */
%{
#include "PythonException.h"
%}
%exception {
  try {
    $action
  } catch (const std::exception &e) {
    PyErr_SetString(PyExc_RuntimeError, e.what());
    SWIG_fail;
  } catch (...) {
    SetPythonException();
    SWIG_fail;
  }
}

namespace PvTest {

%nodefaultctor Node;
%nodefaultdtor Node;
class Node
{
public:
    PvTest::Node *ChildAdd(std::string const &name);
    void ChildRemove(PvTest::Node &child);
    API::AbstractRefreshableResult *ResultAdd();
    API::AbstractObject *AsObject();
    std::string NameGet() const;
    int RefreshCountGet() const;
    void FailWith(std::string const &kind, std::string const &info);
    void FailWithRawBytes();
};

/* An owner of schedules under a traffic server. */
%nodefaultctor ScheduleOwner;
%nodefaultdtor ScheduleOwner;
class ScheduleOwner
{
public:
    API::Schedule *ScheduleAdd(long long id);
    API::SchedulableObject *AsSchedulable();
    void NoteSet(std::string const &note);
    std::string NoteGet() const;
};
PvTest::ScheduleOwner *ScheduleOwnerCreate(API::PacketvaneServer &server, long long id);
void ScheduleOwnerDestroy(PvTest::ScheduleOwner &owner);

/* While it lives, a server being connected to host:port loses its connection once it has listed
 * its commands. */
class ConnectionBreaker
{
public:
    ConnectionBreaker(std::string const &host, int port);
    ~ConnectionBreaker();
    int BrokenCountGet() const;
};

/* A clock read through the server's (or hub's) connection, past the wait check (and, a read, the
 * entry rule); true once its reply came (at most ten seconds). */
bool RoundTripGet(API::PacketvaneServer &server);
bool RoundTripGet(API::Trystwell &hub);
/* The port's capability of that name. */
API::Capability *PortCapabilityGet(API::PacketvanePort &port, std::string const &name);

/* Turns the admission of calls where they enter _packetvane off and on again (the benchmark of
 * its cost). */
void EntryAdmissionEnable(bool on);

/* Turns the module's copy of the containers that calls are handed off and on again (the benchmark
 * of its cost). */
void HandedContainersCopy(bool on);

/* How many records of what calls use the process has examined so far (the tests that hold a list
 * call's work to a constant per element). */
int64 AdmissionRecordsWalkedGet();

/* How many wait checks run on this thread now (0 in a signal handler run outside the library's
 * waits, 1 in one that a call's wait ran). */
int WaitDepthGet();

/* An identifier from the counter that numbers the process's requests: those framed before the
 * call carry earlier ones, those framed after it later ones (modulo 2^32), on every connection. */
unsigned int RequestMarkGet();

/* At the next wait check on the interpreter's thread, the signal `number` comes first, so that
 * its Python handler runs inside that check (once; 0 disarms). */
void SignalAtNextCheck(int number);

/* The entry rule the module compiles into a wrapper of that name (EntryAdmission::RuleOf), as
 * python/manifest.txt shows it. */
std::string EntryRuleOf(std::string const &symbol);

/* The server's clock asked `count` times from C++; the nanoseconds that took. */
int64 TimestampRequestsTime(API::PacketvaneServer &server, int count);

PvTest::Node *TreeCreate(std::string const &name);
void TreeDestroy(PvTest::Node &root);

/* The bytes the process holds allocated; the address of an object's AbstractObject part. */
int64 AllocatedBytesGet();
int64 AddressGet(API::AbstractObject &object);

/* What an element of a list, or a script's handle, holds once the library has built `occupant` in
 * the memory of the destroyed object it was made for (the handle keeps its identity); each returns
 * the address of the occupant's AbstractObject part. */
int64 PortElementOccupy(std::vector< API::PacketvanePort * > &ports, size_t index, API::AbstractObject &occupant);
int64 ResultElementOccupy(std::vector< API::AbstractRefreshableResult * > &results, size_t index,
                          API::AbstractObject &occupant);
int64 HandleOccupy(PyObject *handle, API::AbstractObject &occupant);

API::DataSize DataSizeMake(int64 bytes);
API::Duration DurationMake(int64 nanoseconds);
std::string RawBytesGet();

size_t StringsCount(std::vector< std::string > const &strings);
std::vector< std::string > StringsMake(int count);
std::string StringsJoin(std::vector< std::string > const &strings);

/* One function per spelling of the conversion rules; each returns its argument. */
int EchoInt(int value);
int32_t EchoInt32(int32_t value);
std::int32_t EchoStdInt32(std::int32_t value);
int64_t EchoInt64(int64_t value);
int64 EchoInt64Short(int64 value);
std::int64_t EchoStdInt64(std::int64_t value);
long long EchoLongLong(long long value);
size_t EchoSize(size_t value);
std::size_t EchoStdSize(std::size_t value);
u_int32 EchoUInt32(u_int32 value);
bool EchoBool(bool value);
std::string EchoText(std::string const &value);
std::string EchoTextValue(std::string value);
std::string EchoChars(char const *value);

}
