/*
 * Reports each instance to the leak checker when it is made and when it is destroyed.
 */
#include "CountedInstance.h"

#include "LeakChecker.h"

namespace API {

CountedInstance::CountedInstance()
{
    LeakChecker::Instance().Push(this);
}

// Delegates so that the copy is pushed under its own address, matching the Pop of its own
// destructor.
CountedInstance::CountedInstance(const CountedInstance&) : CountedInstance()
{
}

CountedInstance::~CountedInstance()
{
    LeakChecker::Instance().Pop(this);
}

}  // namespace API
