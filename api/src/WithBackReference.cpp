#include "WithBackReference.h"

namespace API {

namespace {
// The objects destroyed on this thread so far.
thread_local std::uint64_t destroyedOnThisThread = 0;
}  // namespace

WithBackReference::~WithBackReference()
{
    ++destroyedOnThisThread;
    if (mBackReference.IsSet()) {
        try {
            mBackReference.Get()->OnObjectDestroyed(this);
        } catch (...) {
            // A destructor cannot report it; the object goes away all the same.
        }
    }
    // The party may have detached itself during the notification; the link's own destructor
    // leaves whatever party is still attached.
}

std::uint64_t WithBackReference::DestroyedOnThisThread() noexcept
{
    return destroyedOnThisThread;
}

void WithBackReference::SetBackReference(AbstractBackReference* party)
{
    mBackReference.Set(party);
}

}  // namespace API
