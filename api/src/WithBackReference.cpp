#include "WithBackReference.h"

#include <atomic>

namespace API {

namespace {
// The objects destroyed in the process so far, on every thread.
std::atomic<std::uint64_t> destroyedInProcess{0};
}  // namespace

WithBackReference::~WithBackReference()
{
    destroyedInProcess.fetch_add(1);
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

std::uint64_t WithBackReference::DestroyedInProcess() noexcept
{
    return destroyedInProcess.load();
}

void WithBackReference::SetBackReference(AbstractBackReference* party)
{
    mBackReference.Set(party);
}

}  // namespace API
