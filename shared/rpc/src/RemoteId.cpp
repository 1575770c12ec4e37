/*
 * Implements identifiers as handles to a shared value object, one class template serving both the
 * integer and the string kind. The handle's methods deal with the empty case themselves and pass
 * the rest to the value object, which recognises its own kind by dynamic_cast. Packing copies
 * values into a tree node of the matching element type. Unpacking goes the other way through
 * visitors, which build new identifiers and assign or append them, so value objects that are
 * already shared stay unchanged.
 */
#include "RemoteId.h"

#include <ostream>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace Korvanta::RPC {

template <class T>
class RemoteId::Impl final : public RemoteId::ImplBase {
public:
    explicit Impl(T v) noexcept : value(std::move(v)) {}

    std::string toString() const override
    {
        // Chosen at compile time, because std::to_string has no overload for strings and the other
        // branch must not be instantiated.
        if constexpr (std::is_same_v<T, std::string>)
            return value;
        else
            return std::to_string(value);
    }

    // Gives a total order across kinds: the strings "10" and "9" sort in that order, the integers
    // 9 and 10 numerically, and string "9" precedes integer 3.
    bool less_than(const ImplBase& other) const noexcept override
    {
        if (const auto* same = dynamic_cast<const Impl*>(&other))
            return value < same->value;
        // Every string identifier comes before every integer identifier.
        return std::is_same_v<T, std::string>;
    }

    bool equal_to(const ImplBase& other) const noexcept override
    {
        const auto* same = dynamic_cast<const Impl*>(&other);
        return same && value == same->value;
    }

    void unpack(const RecursiveAttribute& tree) override { value = tree.get_by_index<T>(0); }

    // The braces make a list of one element. With parentheses, an integer value of 5 would give
    // five zeros instead.
    RecursiveAttribute pack() const override { return RecursiveAttribute(std::vector<T>{value}); }

    RecursiveAttribute pack_many(const std::vector<RemoteId>& ids) const override
    {
        std::vector<T> values;
        values.reserve(ids.size());
        for (const RemoteId& id : ids) {
            // The cast gives null both for an identifier of the other kind and for an empty one,
            // so a single test rejects both before a node exists.
            const auto* same = dynamic_cast<const Impl*>(id.impl_.get());
            if (!same)
                throw std::bad_cast();
            values.push_back(same->value);
        }
        return RecursiveAttribute(std::move(values));
    }

    T value;
};

namespace {

using IntImpl = RemoteId::Impl<long long>;
using StringImpl = RemoteId::Impl<std::string>;

} // namespace

RemoteId::RemoteId(long long value) : impl_(std::make_shared<IntImpl>(value)) {}

RemoteId::RemoteId(std::string value) : impl_(std::make_shared<StringImpl>(std::move(value))) {}

std::string RemoteId::toString() const
{
    return impl_ ? impl_->toString() : std::string("RemoteId()");
}

bool RemoteId::isInt64() const noexcept
{
    // A dynamic_cast of a null pointer yields null, so the empty identifier needs no test of its
    // own.
    return dynamic_cast<const IntImpl*>(impl_.get()) != nullptr;
}

bool RemoteId::isString() const noexcept
{
    return dynamic_cast<const StringImpl*>(impl_.get()) != nullptr;
}

long long RemoteId::asInt64() const
{
    const auto* impl = dynamic_cast<const IntImpl*>(impl_.get());
    if (!impl)
        throw std::bad_cast();
    return impl->value;
}

// The reference points into the shared value object and stays valid only while some identifier
// still holds that object.
const std::string& RemoteId::asString() const
{
    const auto* impl = dynamic_cast<const StringImpl*>(impl_.get());
    if (!impl)
        throw std::bad_cast();
    return impl->value;
}

bool RemoteId::operator<(const RemoteId& other) const noexcept
{
    // Two empty identifiers give false here, as a strict ordering requires for use in sorted
    // containers.
    if (!impl_ || !other.impl_)
        return !impl_ && other.impl_;
    return impl_->less_than(*other.impl_);
}

bool RemoteId::operator==(const RemoteId& other) const noexcept
{
    if (!impl_ || !other.impl_)
        return !impl_ && !other.impl_;
    return impl_->equal_to(*other.impl_);
}

RecursiveAttribute RemoteId::pack() const
{
    if (!impl_)
        throw std::bad_cast();
    return impl_->pack();
}

RecursiveAttribute RemoteId::pack_many(const std::vector<RemoteId>& ids)
{
    // Without a first element there is no kind to choose. Unpacking the resulting INT32 node
    // appends nothing, so an empty list survives the round trip.
    if (ids.empty())
        return RecursiveAttribute();
    const RemoteId& first = ids.front();
    if (!first.impl_)
        throw std::bad_cast();
    return first.impl_->pack_many(ids);
}

// Reads one identifier from element 0 of an INT64 or STRING node; other kinds leave it alone.
struct RemoteId::UnpackVisitor {
    RemoteId& id;

    // at(0) throws for a node without elements before the assignment, which leaves the identifier
    // untouched.
    void operator()(const std::vector<long long>& values) { id = RemoteId(values.at(0)); }
    void operator()(const std::vector<std::string>& values) { id = RemoteId(values.at(0)); }
    void operator()(const std::vector<int>&) {}
    void operator()(const std::vector<double>&) {}
    void operator()(const std::vector<RecursiveAttribute>&) {}
};

// Appends one identifier per element of an INT64 or STRING node; other kinds leave them alone.
struct RemoteId::UnpackVisitor_Multi {
    std::vector<RemoteId>& ids;

    template <class T>
    void append(const std::vector<T>& values)
    {
        // Counts what the vector already holds, since unpacking appends: 2 present and 3 arriving
        // reserve 5.
        ids.reserve(ids.size() + values.size());
        for (const T& value : values)
            ids.emplace_back(value);
    }

    void operator()(const std::vector<long long>& values) { append(values); }
    void operator()(const std::vector<std::string>& values) { append(values); }
    void operator()(const std::vector<int>&) {}
    void operator()(const std::vector<double>&) {}
    void operator()(const std::vector<RecursiveAttribute>&) {}
};

std::ostream& operator<<(std::ostream& out, const RemoteId& id)
{
    return out << id.toString();
}

RecursiveAttribute Pack(const RemoteId& id)
{
    return id.pack();
}

RecursiveAttribute Pack(const std::vector<RemoteId>& ids)
{
    return RemoteId::pack_many(ids);
}

void Unpack(const RecursiveAttribute& tree, RemoteId& id)
{
    // The visitor is a temporary holding a reference to the target. It lives until the call
    // returns, which is long enough because apply runs it synchronously.
    tree.apply(RemoteId::UnpackVisitor{id});
}

void Unpack(const RecursiveAttribute& tree, std::vector<RemoteId>& ids)
{
    tree.apply(RemoteId::UnpackVisitor_Multi{ids});
}

} // namespace Korvanta::RPC
