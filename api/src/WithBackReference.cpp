#include "WithBackReference.h"

namespace API {

WithBackReference::~WithBackReference()
{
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

void WithBackReference::SetBackReference(AbstractBackReference* party)
{
    mBackReference.Set(party);
}

}  // namespace API
