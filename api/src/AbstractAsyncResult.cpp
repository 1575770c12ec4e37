#include "AbstractAsyncResult.h"

namespace API {

AbstractAsyncResult::~AbstractAsyncResult() = default;

namespace Detail {

void AsyncNoResult::AcceptResults()
{
}

} // namespace Detail

} // namespace API
