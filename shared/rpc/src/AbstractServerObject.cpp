#include "AbstractServerObject.h"

namespace Korvanta {
namespace RPC {

AbstractServerObject::~AbstractServerObject() = default;

} // namespace RPC
} // namespace Korvanta
