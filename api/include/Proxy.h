#pragma once

#include <set>
#include <stdexcept>

namespace proxy {

template <class T>
class Proxy;

/// Base of an object that weak links (Proxy<T>) may designate. T is the class that derives
/// from Proxiable<T>. When the object dies, every link that designates it is cleared.
/// Not copyable: the set of links belongs to this very object.
template <class T>
class Proxiable
{
public:
    /// Designated by no link yet. Does not block; does not throw.
    Proxiable() = default;
    Proxiable(const Proxiable&) = delete;
    Proxiable& operator=(const Proxiable&) = delete;

    /// Clears every link that designates this object. Does not block; does not throw.
    ~Proxiable()
    {
        for (Proxy<T>* link : mProxies) {
            link->mSubject = nullptr;
        }
    }

private:
    friend class Proxy<T>;

    std::set<Proxy<T>*> mProxies;
};

/// A weak link to an object of class T (which derives from Proxiable<T>): it designates the
/// object until either side dies or the link is pointed elsewhere. Not copyable.
template <class T>
class Proxy
{
public:
    /// A link that designates nothing. Does not block; does not throw.
    Proxy() noexcept = default;

    /// A link that designates subject (null: nothing). Does not block; may throw std::bad_alloc.
    explicit Proxy(T* subject) { Set(subject); }

    Proxy(const Proxy&) = delete;
    Proxy& operator=(const Proxy&) = delete;

    /// Leaves the set of the designated object. Does not block; does not throw.
    ~Proxy() { RemoveFromProxiable(); }

    /// Points the link at subject (null: at nothing); pointing it at the object it already
    /// designates changes nothing. Does not block; may throw std::bad_alloc (the link then
    /// designates nothing).
    void Set(T* subject)
    {
        Proxiable<T>* target = subject;
        if (target == mSubject) {
            return;
        }
        RemoveFromProxiable();
        mSubject = nullptr;
        if (target != nullptr) {
            target->mProxies.insert(this);
            mSubject = target;
        }
    }

    /// True while the link designates an object. Does not block; does not throw.
    bool IsSet() const noexcept { return mSubject != nullptr; }

    /// The designated object. Does not block; throws std::logic_error "Proxy Subject is null."
    /// when the link designates nothing.
    T* Get() const
    {
        if (mSubject == nullptr) {
            throw std::logic_error("Proxy Subject is null.");
        }
        return static_cast<T*>(mSubject);
    }

    /// Erases this link from the set of the designated object, if any; the link keeps its
    /// pointer. Does not block; does not throw.
    void RemoveFromProxiable() noexcept
    {
        if (mSubject != nullptr) {
            mSubject->mProxies.erase(this);
        }
    }

private:
    friend class Proxiable<T>;

    Proxiable<T>* mSubject = nullptr;
};

}  // namespace proxy
