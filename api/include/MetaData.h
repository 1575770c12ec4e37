#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace API {

namespace Detail {

/// A callable that calls the callable F it holds and turns F's result into attribute text
/// with MetaData::ToStringImpl.
template <class F>
class Adaptor
{
public:
    explicit Adaptor(F function) : mFunction(std::move(function)) {}

    /// Runs F and converts its result. Blocks and throws as F does; may throw std::bad_alloc.
    std::string operator()() const;

private:
    F mFunction;
};

}  // namespace Detail

/// A node of the object tree: its parent, its children in order of registration (not owned),
/// its class name and a table of named attribute getters that produce the object's current
/// values as text, in byte order of the attribute names.
class MetaData
{
public:
    /// Tag type that selects the ToStringImpl overload for T.
    template <class T>
    struct Identity
    {
    };

    using AttributeGetter = std::function<std::string()>;
    using AttributeGetters = std::map<std::string, AttributeGetter>;

    /// Stores parent and name and registers the new node at the end of the parent's children
    /// (null parent: a root). Does not block; may throw std::bad_alloc.
    MetaData(MetaData* parent, const std::string& name);
    MetaData(const MetaData&) = delete;
    MetaData& operator=(const MetaData&) = delete;

    /// Leaves the parent's list. Children still alive (which only happens when a holder copy
    /// kept them alive), listed or taken off the list (UnregisterChild), lose their parent instead
    /// of pointing at a dead node; a node listed here whose parent is another one keeps that
    /// parent. Does not block; does not throw.
    virtual ~MetaData();

    /// Appends a child; whether it is listed already is known without a search, so a list of n
    /// children is built in O(n). Does not block; throws std::runtime_error
    /// "RegisterChild: object already registered." if the child is listed already (the list is
    /// then unchanged), std::bad_alloc.
    void RegisterChild(MetaData* child);
    /// Removes the child, keeping the order of the others; no effect if it is not listed. Each
    /// listed node knows its place, so a removal in any order takes a step: the place is marked
    /// free, and the list is closed up once half of it is free or when it is next read. A child
    /// of this node keeps it as its parent and stays known here, off the list, until it dies or
    /// is registered again, so that it loses its parent should this node die first (should
    /// memory run out for that, it loses its parent at once). Does not block; does not throw.
    void UnregisterChild(MetaData* child) noexcept;

    /// Read access to parent, children, name and getters. Do not block; do not throw.
    MetaData* GetMetaDataParent() noexcept { return mParent; }
    const MetaData* GetMetaDataParent() const noexcept { return mParent; }
    /// The children, closed up. The reference stays valid; a removal while it is held may leave
    /// a freed place in it (a node that is nobody's child) until the next call.
    const std::vector<MetaData*>& GetMetaDataChildren() const noexcept
    {
        if (mRemoved != 0)
            CloseUp();
        return mChildren;
    }
    const std::string& GetMetaDataName() const noexcept { return mName; }
    const AttributeGetters& GetAttributeGetters() const noexcept { return mAttributeGetters; }

    /// Stores the getter under the name, replacing an earlier one of that name. Does not block;
    /// may throw std::bad_alloc.
    void RegisterAttributeImpl(const std::string& name, AttributeGetter getter);
    /// Removes the getter of that name, if any. Does not block; does not throw.
    void UnregisterAttribute(const std::string& name) noexcept;

    /// Registers a const member getter of class X (the dynamic class of this node or one of its
    /// bases) under the name; its result is converted by ToStringImpl whenever the text is
    /// asked for. Running the getter throws std::bad_cast if this node is not an X. Does not
    /// block; may throw std::bad_alloc.
    template <class T, class X>
    void RegisterAttribute(const std::string& name, T (X::*getter)() const)
    {
        MetaData* node = this;
        RegisterAttribute(name, [node, getter]() -> T {
            return (dynamic_cast<const X&>(*node).*getter)();
        });
    }

    /// The same for a getter declared noexcept. Does not block; may throw std::bad_alloc.
    template <class T, class X>
    void RegisterAttribute(const std::string& name, T (X::*getter)() const noexcept)
    {
        RegisterAttribute(name, static_cast<T (X::*)() const>(getter));
    }

    /// Registers a callable of the class's own; its result is converted by ToStringImpl. Does
    /// not block; may throw std::bad_alloc.
    template <class F>
    void RegisterAttribute(const std::string& name, F callable)
    {
        RegisterAttributeImpl(name, Detail::Adaptor<F>(std::move(callable)));
    }

    /// Descendants whose dynamic type is (or derives from) T, in depth-first order; the search
    /// does not look below a match, and this node itself is never a candidate. Does not block;
    /// may throw std::bad_alloc.
    template <class T>
    std::vector<T*> GetChildrenByType()
    {
        std::vector<T*> found;
        GetChildrenByType(found, [](T*) { return true; });
        return found;
    }

    /// The same walk, appending to out only the matches (T*) that the predicate accepts.
    /// Blocks and throws as the predicate does; may throw std::bad_alloc.
    template <class T, class Predicate>
    void GetChildrenByType(std::vector<T*>& out, Predicate predicate)
    {
        CollectChildrenByType(out, predicate);
    }

    /// Text of one attribute value: texts unchanged, booleans "1" or "0", vectors element by
    /// element joined with ", ", every other type by its stream operator on a default output
    /// string stream. Do not block; may throw std::bad_alloc.
    static std::string ToStringImpl(const std::string& value, Identity<std::string>) { return value; }
    static std::string ToStringImpl(const char* value, Identity<const char*>)
    {
        return value != nullptr ? std::string(value) : std::string();
    }
    static std::string ToStringImpl(bool value, Identity<bool>) { return value ? "1" : "0"; }
    template <class V>
    static std::string ToStringImpl(const V& value, Identity<V>)
    {
        std::ostringstream out;
        out << value;
        return out.str();
    }
    template <class E, class A>
    static std::string ToStringImpl(const std::vector<E, A>& values, Identity<std::vector<E, A>>)
    {
        std::string text;
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i != 0) {
                text += ", ";
            }
            text += ToStringImpl(static_cast<const E&>(values[i]), Identity<E>());
        }
        return text;
    }

private:
    template <class T, class Predicate>
    void CollectChildrenByType(std::vector<T*>& out, Predicate& predicate)
    {
        // By index, reading the list anew each step: a predicate may remove children.
        for (std::size_t i = 0; i < GetMetaDataChildren().size(); ++i) {
            MetaData* child = mChildren[i];
            if (T* match = dynamic_cast<T*>(child)) {
                if (predicate(match)) {
                    out.push_back(match);
                }
            } else {
                child->CollectChildrenByType(out, predicate);
            }
        }
    }

    /// Whether `child` is listed here. Does not block; does not throw.
    bool Lists(const MetaData* child) const noexcept;
    /// Whether `child`, listed here, is a child of this node (it then keeps its place itself).
    bool IsOwn(const MetaData* child) const noexcept { return child != nullptr && child->mParent == this; }
    /// Drops the freed places of the list, keeping the order, and tells each child its new
    /// place. Does not block; does not throw.
    void CloseUp() const noexcept;
    /// Takes `child` off the list as UnregisterChild does, without keeping it known here; true
    /// when it was listed as a child of this node. Does not block; does not throw.
    bool TakeOffList(MetaData* child) noexcept;
    /// Keeps `child`, a child of this node just taken off the list, among the unlisted children;
    /// should memory run out, the child loses its parent instead. Does not block; does not throw.
    void KeepUnlisted(MetaData* child) noexcept;
    /// Forgets `child`, one of the unlisted children. Does not block; does not throw.
    void DropUnlisted(MetaData* child) noexcept;
    /// The marker of a freed place; never a listed node.
    static MetaData* FreePlace() noexcept;

    MetaData* mParent;
    /// Listed nodes and freed places (FreePlace()); the last element is never a freed place.
    mutable std::vector<MetaData*> mChildren;
    /// The number of freed places in mChildren.
    mutable std::size_t mRemoved = 0;
    /// This node's place in its parent's list, while the parent lists it.
    std::size_t mPlaceInParent = 0;
    std::string mName;
    AttributeGetters mAttributeGetters;
    /// Whether the parent lists this node: set by the parent's RegisterChild, cleared by its
    /// UnregisterChild and when the parent dies.
    bool mListedByParent = false;
    /// Whether the parent took this node off its list and keeps it among its unlisted children, at
    /// mPlaceInParent there.
    bool mUnlistedByParent = false;
    /// The children taken off the list and still alive, each knowing its place; made on the first
    /// of them.
    std::unique_ptr<std::vector<MetaData*>> mUnlisted;
    /// The listed children whose parent is another node or none (only a direct RegisterChild
    /// call lists those), with their places; made on the first of them.
    std::unique_ptr<std::unordered_map<const MetaData*, std::size_t>> mForeignChildren;
};

namespace Detail {

template <class F>
std::string Adaptor<F>::operator()() const
{
    using Result = std::decay_t<decltype(mFunction())>;
    return MetaData::ToStringImpl(mFunction(), MetaData::Identity<Result>());
}

}  // namespace Detail

}  // namespace API
