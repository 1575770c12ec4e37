#pragma once

// What the Python tests need beside the module _packetvane: a small tree of library objects
// that can be destroyed through their parents, library errors raised on demand inside a
// wrapper of _packetvane (from an object's refresh), the value types that only the library
// makes, and functions whose parameters are written in every spelling that the module's
// conversion rules cover. Built as the module _pvtesthooks, which shares the wrapper type table
// with _packetvane, so that objects made here can be passed to _packetvane's functions.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "AbstractObject.h"
#include "AbstractRefreshableResult.h"
#include "ChildObjects.h"
#include "DataSize.h"
#include "Duration.h"
#include "Exception.h"
#include "InvalidEnumException.h"
#include "LeakChecker.h"
#include "TimeUnit.h"
#include "WrapperTypes.h"

namespace PvTest {

/// Throws the library error named by `kind`: one of the twenty public exception classes by
/// name, "Exception" (the base), "OutOfRange" (a private ConfigError), "InvalidEnum",
/// "std" (std::out_of_range) or "anonymous" (an int).
[[noreturn]] inline void Throw(const std::string& kind, const std::string& info)
{
#define PV_TEST_THROW(Name)                                                                         \
    if (kind == #Name)                                                                              \
        throw API::Name(info);
    PV_TEST_THROW(TechnicalError)
    PV_TEST_THROW(DomainError)
    PV_TEST_THROW(ConfigError)
    PV_TEST_THROW(InitializationError)
    PV_TEST_THROW(InProgressError)
    PV_TEST_THROW(AddressResolutionFailed)
    PV_TEST_THROW(DHCPFailed)
    PV_TEST_THROW(RouterRequired)
    PV_TEST_THROW(RouterSolicitationFailed)
    PV_TEST_THROW(TCPAlreadyConnected)
    PV_TEST_THROW(TCPConnectionRefused)
    PV_TEST_THROW(TCPConnectionTimeout)
    PV_TEST_THROW(TCPConnectionResetByPeer)
    PV_TEST_THROW(TCPConnectionAborted)
    PV_TEST_THROW(PortNumberAlreadyUsed)
    PV_TEST_THROW(PacketvaneServerUnreachable)
    PV_TEST_THROW(TrystwellUnreachable)
    PV_TEST_THROW(PacketvaneServerIncompatible)
    PV_TEST_THROW(UnsupportedFeature)
    PV_TEST_THROW(ResponseTimeout)
    PV_TEST_THROW(Exception)
#undef PV_TEST_THROW
    if (kind == "OutOfRange")
        throw API::PrivateExceptions::OutOfRange(info);
    if (kind == "InvalidEnum")
        throw API::InvalidEnumerator(static_cast<API::TimeUnit>(9));
    if (kind == "std")
        throw std::out_of_range(info);
    if (kind == "anonymous")
        throw 42;
    throw std::logic_error("no such kind of error: " + kind);
}

// The memory of the test objects is never reused: the module recognises destroyed objects by
// their address, and a test must not meet a new object at the address of a destroyed one that
// the module did not hand out itself.
#define PV_TEST_MEMORY_NEVER_REUSED                                                                 \
    static void* operator new(std::size_t size) { return ::operator new(size); }                   \
    static void operator delete(void*) noexcept {}

/// A result of a test node.
class Result : public API::AbstractRefreshableResult
{
public:
    explicit Result(API::AbstractObject& parent) : AbstractRefreshableResult(parent, "Result") {}
    PV_TEST_MEMORY_NEVER_REUSED

    bool Initialize() override { return AbstractRefreshableResult::Initialize(); }
    bool Finalize() override { return AbstractRefreshableResult::Finalize(); }
};

/// A node of a test tree: it owns its children, registers its name as attribute "Name", counts
/// its refreshes and, when told to, fails its refresh with a library error.
class Node : public API::AbstractObject
{
public:
    Node(API::AbstractObject* parent, const std::string& name) : AbstractObject(parent, "Node"), mName(name) {}
    PV_TEST_MEMORY_NEVER_REUSED

    bool Initialize() override
    {
        RegisterAttribute("Name", &Node::NameGet);
        return AbstractObject::Initialize();
    }

    bool Finalize() override
    {
        mResults = API::ChildObjects<Result>();
        mChildren = API::ChildObjects<Node>();
        return AbstractObject::Finalize();
    }

    void RefreshImpl() override
    {
        ++mRefreshes;
        if (!mFailure.empty())
            Throw(mFailure, mFailureInfo);
    }

    Node* ChildAdd(const std::string& name) { return mChildren.Add(new Node(this, name)); }
    void ChildRemove(Node& child) { mChildren.Remove(child); }
    API::AbstractRefreshableResult* ResultAdd() { return mResults.Add(new Result(*this)); }

    API::AbstractObject* AsObject() { return this; }
    std::string NameGet() const { return mName; }
    int RefreshCountGet() const { return mRefreshes; }

    /// From now on, every refresh throws the error named by kind (see Throw); "" stops that.
    void FailWith(const std::string& kind, const std::string& info)
    {
        mFailure = kind;
        mFailureInfo = info;
    }

    /// Every refresh throws a ConfigError whose information is the bytes 0xFF 0xFE (not UTF-8).
    void FailWithRawBytes() { FailWith("ConfigError", std::string("\xff\xfe", 2)); }

private:
    std::string mName;
    int mRefreshes = 0;
    std::string mFailure;
    std::string mFailureInfo;
    API::ChildObjects<Node> mChildren;
    API::ChildObjects<Result> mResults;
};

#undef PV_TEST_MEMORY_NEVER_REUSED

namespace Detail {
inline API::ChildObjects<Node>& Roots()
{
    // The leak checker must outlive the roots, so that roots left at exit are not reported.
    API::LeakChecker::Instance();
    static API::ChildObjects<Node> roots;
    return roots;
}
} // namespace Detail

/// A new root node, held until TreeDestroy.
inline Node* TreeCreate(const std::string& name)
{
    return Detail::Roots().Add(new Node(nullptr, name));
}

/// Finalises and deletes the root and everything below it.
inline void TreeDestroy(Node& root)
{
    Detail::Roots().Remove(root);
}

inline API::DataSize DataSizeMake(int64 bytes) { return API::DataSize(bytes); }
inline API::Duration DurationMake(int64 nanoseconds) { return API::Duration(nanoseconds); }

/// The text made of the bytes 0xFF 0xFE (not UTF-8).
inline std::string RawBytesGet() { return std::string("\xff\xfe", 2); }

// One function per spelling of the conversion rules; each returns its argument.
inline int EchoInt(int value) { return value; }
inline int32_t EchoInt32(int32_t value) { return value; }
inline std::int32_t EchoStdInt32(std::int32_t value) { return value; }
inline int64_t EchoInt64(int64_t value) { return value; }
inline int64 EchoInt64Short(int64 value) { return value; }
inline std::int64_t EchoStdInt64(std::int64_t value) { return value; }
inline long long EchoLongLong(long long value) { return value; }
inline size_t EchoSize(size_t value) { return value; }
inline std::size_t EchoStdSize(std::size_t value) { return value; }
inline u_int32 EchoUInt32(u_int32 value) { return value; }
inline bool EchoBool(bool value) { return value; }
inline std::string EchoText(const std::string& value) { return value; }
inline std::string EchoTextValue(std::string value) { return value; }
inline std::string EchoChars(const char* value) { return value != nullptr ? value : "(none)"; }

inline std::size_t StringsCount(const std::vector<std::string>& strings) { return strings.size(); }
inline std::vector<std::string> StringsMake(int count) { return std::vector<std::string>(count, "x"); }
inline std::string StringsJoin(const std::vector<std::string>& strings)
{
    std::string text;
    for (const std::string& s : strings)
        text += s + ";";
    return text;
}

} // namespace PvTest
