/*
 * Defines the destructors the header only declares, expanding the same class tree so that no class
 * is missed.
 */
#include "CommunicationException.h"

namespace Korvanta {
namespace Communication {

Exception::~Exception() = default;

#define KORVANTA_DEFINE_COMMUNICATION_DESTRUCTOR(Name, Base) Name::~Name() = default;
KORVANTA_COMMUNICATION_EXCEPTION_TREE(KORVANTA_DEFINE_COMMUNICATION_DESTRUCTOR)
#undef KORVANTA_DEFINE_COMMUNICATION_DESTRUCTOR

} // namespace Communication
} // namespace Korvanta
