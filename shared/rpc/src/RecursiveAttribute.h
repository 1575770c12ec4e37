#pragma once

// The attribute value tree: the in-memory form of every RPC payload.
//
// A tree node is one of five kinds: a flat list of 32-bit integers, of 64-bit
// integers, of doubles, of byte strings, or a list of nested trees. Nodes are
// immutable once built and shared between handles through an atomic
// reference count, so copying a tree is one atomic increment and handles to
// one node may be copied and released on different threads. No operation declared here blocks.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Korvanta::RPC {

class RecursiveAttribute {
public:
    class ImplBase;
    template <class T>
    class Impl;
    class VisitorWrapper;
    template <class V>
    class GenericVisitorWrapper;

    /// A new INT32 node without elements (also the packed empty identifier list). Throws std::bad_alloc only.
    RecursiveAttribute();
    /// A node of the matching kind that takes the vector's storage over. Throws std::bad_alloc only.
    explicit RecursiveAttribute(std::vector<int> values);
    explicit RecursiveAttribute(std::vector<long long> values);
    explicit RecursiveAttribute(std::vector<double> values);
    explicit RecursiveAttribute(std::vector<std::string> values);
    explicit RecursiveAttribute(std::vector<RecursiveAttribute> values);

    /// Shares the node (one atomic increment). Never throws.
    RecursiveAttribute(const RecursiveAttribute& other) noexcept;
    /// Takes the node over; the source is left without a node. Never throws.
    RecursiveAttribute(RecursiveAttribute&& other) noexcept;
    RecursiveAttribute& operator=(const RecursiveAttribute& other) noexcept;
    RecursiveAttribute& operator=(RecursiveAttribute&& other) noexcept;
    ~RecursiveAttribute();

    void swap(RecursiveAttribute& other) noexcept { std::swap(node_, other.node_); }

    /// False only for a moved-from handle. Never throws.
    bool hasNode() const noexcept { return node_ != nullptr; }

    /// Element `index` of a node whose element type is T (int, long long, double, std::string).
    /// Never blocks. Throws std::runtime_error without node, std::bad_cast for a node of another
    /// kind, std::out_of_range for an index not below the element count.
    template <class T>
    const T& get_by_index(std::size_t index) const;

    /// All elements of a node whose element type is T (T may also be RecursiveAttribute for a
    /// LIST node). Never blocks. Throws std::runtime_error without node, std::bad_cast for a node
    /// of another kind.
    template <class T>
    const std::vector<T>& elements() const;

    /// Calls the visitor's operator() overload for the node's element vector (the visitor needs
    /// one for each of the five element vector types). Throws std::runtime_error without node,
    /// and whatever the visitor throws.
    template <class V>
    void apply(V&& visitor) const;

private:
    const ImplBase& node() const;
    [[noreturn]] static void throwEmpty();
    [[noreturn]] static void throwIndex(std::size_t index, std::size_t size);
    [[noreturn]] static void throwKind();

    ImplBase* node_;
};

/// The visitor interface through which a node hands its elements to a visitor.
class RecursiveAttribute::VisitorWrapper {
public:
    virtual void apply(const std::vector<int>& values) = 0;
    virtual void apply(const std::vector<long long>& values) = 0;
    virtual void apply(const std::vector<double>& values) = 0;
    virtual void apply(const std::vector<std::string>& values) = 0;
    virtual void apply(const std::vector<RecursiveAttribute>& values) = 0;

protected:
    VisitorWrapper() = default;
    VisitorWrapper(const VisitorWrapper&) = default;
    VisitorWrapper& operator=(const VisitorWrapper&) = default;
    ~VisitorWrapper() = default;
};

/// Forwards each visitor operation to `visitor(values)`.
template <class V>
class RecursiveAttribute::GenericVisitorWrapper final : public VisitorWrapper {
public:
    explicit GenericVisitorWrapper(V& visitor) noexcept : visitor_(visitor) {}
    void apply(const std::vector<int>& values) override { visitor_(values); }
    void apply(const std::vector<long long>& values) override { visitor_(values); }
    void apply(const std::vector<double>& values) override { visitor_(values); }
    void apply(const std::vector<std::string>& values) override { visitor_(values); }
    void apply(const std::vector<RecursiveAttribute>& values) override { visitor_(values); }

private:
    V& visitor_;
};

/// A shared, immutable node with its reference count.
class RecursiveAttribute::ImplBase {
public:
    ImplBase(const ImplBase&) = delete;
    ImplBase& operator=(const ImplBase&) = delete;

    void addRef() noexcept { refs_.fetch_add(1, std::memory_order_relaxed); }
    void release() noexcept
    {
        if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1)
            destroy();
    }

    /// Calls the visitor operation of the node's own kind.
    virtual void apply(VisitorWrapper& visitor) const = 0;

protected:
    ImplBase() noexcept : refs_(1) {}
    virtual ~ImplBase() = default;
    /// Deletes the node once the last handle is gone.
    virtual void destroy() noexcept { delete this; }

private:
    std::atomic<std::int32_t> refs_;
};

template <class T>
class RecursiveAttribute::Impl final : public ImplBase {
public:
    explicit Impl(std::vector<T>&& elements) noexcept : values(std::move(elements)) {}
    void apply(VisitorWrapper& visitor) const override { visitor.apply(values); }

    const std::vector<T> values;
};

inline RecursiveAttribute::RecursiveAttribute(const RecursiveAttribute& other) noexcept : node_(other.node_)
{
    if (node_)
        node_->addRef();
}

inline RecursiveAttribute::RecursiveAttribute(RecursiveAttribute&& other) noexcept
    : node_(std::exchange(other.node_, nullptr))
{
}

inline RecursiveAttribute& RecursiveAttribute::operator=(const RecursiveAttribute& other) noexcept
{
    RecursiveAttribute(other).swap(*this);
    return *this;
}

inline RecursiveAttribute& RecursiveAttribute::operator=(RecursiveAttribute&& other) noexcept
{
    RecursiveAttribute(std::move(other)).swap(*this);
    return *this;
}

inline RecursiveAttribute::~RecursiveAttribute()
{
    if (node_)
        node_->release();
}

inline const RecursiveAttribute::ImplBase& RecursiveAttribute::node() const
{
    if (!node_)
        throwEmpty();
    return *node_;
}

template <class T>
const std::vector<T>& RecursiveAttribute::elements() const
{
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, long long> || std::is_same_v<T, double> ||
                      std::is_same_v<T, std::string> || std::is_same_v<T, RecursiveAttribute>,
                  "a node holds int, long long, double, std::string or RecursiveAttribute elements");
    const ImplBase& n = node();
    if (typeid(n) != typeid(Impl<T>))
        throwKind();
    return static_cast<const Impl<T>&>(n).values;
}

template <class T>
const T& RecursiveAttribute::get_by_index(std::size_t index) const
{
    static_assert(!std::is_same_v<T, RecursiveAttribute>, "use elements<RecursiveAttribute>() for LIST nodes");
    const std::vector<T>& values = elements<T>();
    if (index >= values.size())
        throwIndex(index, values.size());
    return values[index];
}

template <class V>
void RecursiveAttribute::apply(V&& visitor) const
{
    GenericVisitorWrapper<std::remove_reference_t<V>> wrapper(visitor);
    node().apply(wrapper);
}

/// The serialised payload of the tree. Never blocks. Throws std::runtime_error for a handle
/// without node (anywhere in the tree), std::bad_alloc.
std::string Serialize(const RecursiveAttribute& tree);

/// Serialize(Pack(std::make_tuple(command, arguments))): the payload of a request, LIST
/// [STRING [command], arguments], without building its envelope. Never blocks. Throws as
/// Serialize.
std::string SerializeCall(const std::string& command, const RecursiveAttribute& arguments);

/// Serialize(Pack(std::make_tuple(code, value))): the payload of a reply, LIST [INT32 [code],
/// value], without building its envelope. Never blocks. Throws as Serialize.
std::string SerializeResult(int code, const RecursiveAttribute& value);

/// Decodes a request payload in the form SerializeCall writes (LIST [STRING [command],
/// arguments], fields in their usual order and encoding) without building its envelope: the
/// arguments, with the command in `command`; nothing, with `command` unchanged, for bytes in any
/// other form, valid or not: Deserialize reads those. Never blocks; throws only std::bad_alloc.
std::optional<RecursiveAttribute> DeserializeCall(const std::string& bytes, std::string& command);

/// The same for a reply payload in the form SerializeResult writes (LIST [INT32 [code], value]):
/// the value, with the code in `code`.
std::optional<RecursiveAttribute> DeserializeResult(const std::string& bytes, int& code);

/// Replaces `out`'s node by the tree decoded from `bytes`; on any failure `out` is unchanged.
/// Never blocks. Throws std::runtime_error "Failed to deserialize message." for bytes that do not
/// parse (malformed, truncated, kind missing or invalid, nesting deeper than the parser's
/// recursion limit, or more than 2^31-1 bytes), std::logic_error "Invalid PbMessage type." for a
/// parsed kind outside the five.
void Deserialize(const std::string& bytes, RecursiveAttribute& out);
/// The same for a byte range (no copy of the payload).
void Deserialize(const char* data, std::size_t size, RecursiveAttribute& out);
/// The same, returning the tree.
RecursiveAttribute Deserialize(const std::string& bytes);

} // namespace Korvanta::RPC
