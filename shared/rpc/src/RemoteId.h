#pragma once

// The server's name of a server-side object: empty, a signed 64-bit integer or a byte string.
// Identifiers are immutable values; copies share the value (atomic count) and may be made and
// dropped on any thread. No operation declared here blocks.

#include "RecursiveAttribute.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace Korvanta::RPC {

class RemoteId {
public:
    class ImplBase;
    template <class T>
    class Impl;
    struct UnpackVisitor;
    struct UnpackVisitor_Multi;

    /// The empty identifier. Never throws.
    RemoteId() noexcept = default;
    /// An integer identifier. Throws std::bad_alloc only.
    explicit RemoteId(long long value);
    /// A string identifier (the string is moved in). Throws std::bad_alloc only.
    explicit RemoteId(std::string value);

    /// "RemoteId()" when empty, the decimal number for an integer, the string itself. Never blocks;
    /// throws only std::bad_alloc.
    std::string toString() const;

    /// Whether the identifier is of that kind (both false when empty). Never throw.
    bool isInt64() const noexcept;
    bool isString() const noexcept;
    /// True for the empty identifier. Never throws.
    bool empty() const noexcept { return !impl_; }

    /// The value; throws std::bad_cast for the other kind and for the empty identifier.
    long long asInt64() const;
    const std::string& asString() const;

    /// Empty first, then strings (bytewise, unsigned; a prefix first), then integers (signed).
    /// Never throws.
    bool operator<(const RemoteId& other) const noexcept;
    /// Same kind and equal value; two empty identifiers are equal too. Never throws.
    bool operator==(const RemoteId& other) const noexcept;
    bool operator!=(const RemoteId& other) const noexcept { return !(*this == other); }

    /// INT64 [value] or STRING [text]. Throws std::bad_cast for the empty identifier, which is
    /// never sent.
    RecursiveAttribute pack() const;

    /// One INT64 or STRING node of all identifiers (the first one's kind decides); the empty
    /// vector gives the default tree (an INT32 node without elements). Throws std::bad_cast when
    /// any identifier is empty or of the other kind; nothing is packed then.
    static RecursiveAttribute pack_many(const std::vector<RemoteId>& ids);

private:
    explicit RemoteId(std::shared_ptr<const ImplBase> impl) noexcept : impl_(std::move(impl)) {}

    std::shared_ptr<const ImplBase> impl_;
};

/// The value object of a non-empty identifier.
class RemoteId::ImplBase {
public:
    ImplBase() = default;
    ImplBase(const ImplBase&) = delete;
    ImplBase& operator=(const ImplBase&) = delete;
    virtual ~ImplBase() = default;

    virtual std::string toString() const = 0;
    virtual bool less_than(const ImplBase& other) const noexcept = 0;
    virtual bool equal_to(const ImplBase& other) const noexcept = 0;
    /// Replaces the value with element 0 of a node of its own kind. Only for a value object not
    /// yet shared. Throws std::bad_cast for another kind, std::out_of_range without elements,
    /// std::runtime_error without node.
    virtual void unpack(const RecursiveAttribute& tree) = 0;
    virtual RecursiveAttribute pack() const = 0;
    /// `ids` all of this value's kind into one node; std::bad_cast otherwise.
    virtual RecursiveAttribute pack_many(const std::vector<RemoteId>& ids) const = 0;
};

/// Writes toString(). Throws what the stream throws.
std::ostream& operator<<(std::ostream& out, const RemoteId& id);

/// INT64 [v] or STRING [s]; std::bad_cast for the empty identifier.
RecursiveAttribute Pack(const RemoteId& id);
/// See RemoteId::pack_many.
RecursiveAttribute Pack(const std::vector<RemoteId>& ids);
/// Element 0 of an INT64 or STRING node; a node of another kind leaves `id` as it was.
/// Throws std::out_of_range for such a node without elements, std::runtime_error without node.
void Unpack(const RecursiveAttribute& tree, RemoteId& id);
/// Appends one identifier per element of an INT64 or STRING node; other kinds leave `ids` as it
/// was. Throws std::runtime_error without node.
void Unpack(const RecursiveAttribute& tree, std::vector<RemoteId>& ids);

} // namespace Korvanta::RPC
