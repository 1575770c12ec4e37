#include "ChildObject.h"

#include "Engagement.h"
#include "Logger.h"
#include "WaitEndedAfterSending.h"
#include "WaitInterruption.h"

namespace API {
namespace Detail {

void FinalizeReleasedChild(AbstractObject& child, std::string (*holderTypeName)()) noexcept
{
    using namespace Korvanta::Logging;
    try {
        try {
            if (Engagement::Discarding::Discards(child)) {
                // Cut off from the objects above it: nothing of its server state can be reached.
                KORVANTA_LOG(TRACE) << "Discarding " << holderTypeName();
                return;
            }
            KORVANTA_LOG(TRACE) << "Finalizing " << holderTypeName();
            // What runs during the teardown's waits may not touch the child's subtree, nor
            // release anything above it.
            const Engagement teardown(child, Engagement::Kind::Teardown);
            child.Finalize();
        } catch (const std::exception& error) {
            KORVANTA_LOG(WARNING) << holderTypeName() << ": Caught " << Demangle(typeid(error).name())
                                  << "(" << error.what() << ") during finalize";
        } catch (...) {
            KORVANTA_LOG(ERROR) << holderTypeName() << ": Caught unknown exception during finalize.";
        }
    } catch (...) {
        // Reporting the failure failed as well (no memory); the child is released regardless.
    }
}

void AdmitRelease(const AbstractObject& child)
{
    Engagement::AdmitRelease(child);
}

const MetaData* TopAbove(const AbstractObject& child) noexcept
{
    const MetaData* top = &child;
    while (top->GetMetaDataParent() != nullptr)
        top = top->GetMetaDataParent();
    return top;
}

void ReleaseUnadopted(const AbstractObject& child, const MetaData* top, std::shared_ptr<const void> ownership) noexcept
{
    // A dying node cuts the link of each child still alive, the unadopted child's or that of a
    // node above it: the chain of parents then ends below the top it reached before. Nothing is
    // read of `top`, which may be gone.
    if (TopAbove(child) == top) {
        ownership.reset();
        return;
    }
    const Engagement::Discarding discarding(child);
    ownership.reset();
}

bool SetUpCutShort(const AbstractObject& child, const MetaData* top) noexcept
{
    // Nothing is read of `top`, which may be gone (see ReleaseUnadopted).
    return WaitEndedAfterSending() && TopAbove(child) == top;
}

}  // namespace Detail
}  // namespace API
