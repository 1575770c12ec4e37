#include "ChildObject.h"

#include "Logger.h"

namespace API {
namespace Detail {

void FinalizeReleasedChild(AbstractObject& child, std::string (*holderTypeName)()) noexcept
{
    using namespace Korvanta::Logging;
    try {
        try {
            KORVANTA_LOG(TRACE) << "Finalizing " << holderTypeName();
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

}  // namespace Detail
}  // namespace API
