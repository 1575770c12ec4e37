/*
 * Gives the stream's size modifiers their common base and a check of a frame size against a fixed
 * minimum and the port's limit.
 */
#include "SizeModifier.h"

#include <string>

#include "Exception.h"
#include "PacketvanePort.h"
#include "Stream.h"

namespace API {

SizeModifier::SizeModifier(Stream& stream, const std::string& name, ModifierType type)
    : AbstractModifier(stream, name, type)
{
}

bool SizeModifier::Initialize()
{
    return AbstractModifier::Initialize();
}

bool SizeModifier::Finalize()
{
    return AbstractModifier::Finalize();
}

void SizeModifier::checkSize(unsigned long long size) const
{
    if (size < 60)
        throw PrivateExceptions::FrameTooSmall(std::to_string(size));
    // Both bounds are allowed sizes: with a limit of 1514, 60 and 1514 pass, while 59 and 1515
    // throw.
    const unsigned long long largest = GetPacketvaneStream()->PortGet()->MDLMaximumGet();
    if (largest < size)
        throw PrivateExceptions::FrameSizeExceedsMDL(std::to_string(size));
}

} // namespace API
