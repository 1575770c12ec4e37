#pragma once

#include <cstdint>

#include "Proxy.h"

namespace API {

/// Base of every API object: lets one outside party attach itself to the object and be told
/// when the object dies. The link is weak both ways: a party that dies first is forgotten.
class WithBackReference
{
public:
    /// The interface an outside party implements to be told of the object's destruction.
    class AbstractBackReference : public proxy::Proxiable<AbstractBackReference>
    {
    public:
        virtual ~AbstractBackReference() = default;

        /// Called once from the destructor of the object the party is attached to, with that
        /// object. Must not block for long; must not throw (a failure is ignored).
        virtual void OnObjectDestroyed(WithBackReference* object) = 0;
    };

    /// No party attached. Does not block; does not throw.
    WithBackReference() = default;
    WithBackReference(const WithBackReference&) = delete;
    WithBackReference& operator=(const WithBackReference&) = delete;

    /// Tells the attached party, if any, then detaches it. Does not block; does not throw.
    virtual ~WithBackReference();

    /// How many objects of this kind have been destroyed in the process so far, by any thread:
    /// code that runs foreign code in the middle of a call (a wait that runs signal handlers)
    /// compares it before and after to learn whether objects went away meanwhile, also those that
    /// another thread destroyed while the foreign code let it run. Thread-safe; does not block;
    /// does not throw.
    static std::uint64_t DestroyedInProcess() noexcept;

    /// Attaches the party, replacing the previous one; null detaches. Does not block; may throw
    /// std::bad_alloc (nothing is attached then).
    void SetBackReference(AbstractBackReference* party);

    /// True while a party is attached. Does not block; does not throw.
    bool HasBackReference() const noexcept { return mBackReference.IsSet(); }

    /// The attached party. Does not block; throws std::logic_error "Proxy Subject is null."
    /// when none is attached.
    AbstractBackReference* GetAbstractBackReference() { return mBackReference.Get(); }
    const AbstractBackReference* GetAbstractBackReference() const { return mBackReference.Get(); }

private:
    proxy::Proxy<AbstractBackReference> mBackReference;
};

}  // namespace API
