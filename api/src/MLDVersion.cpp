#include "MLDVersion.h"

#include <ostream>

#include "Exception.h"
#include "InvalidEnumException.h"

namespace API {

namespace {

const std::string MLDVersion1 = "1";
const std::string MLDVersion2 = "2";

} // namespace

MLDVersion ParseMLDVersion(const std::string& text)
{
    if (text == MLDVersion1)
        return MLDVersion::MLDv1;
    if (text == MLDVersion2)
        return MLDVersion::MLDv2;
    throw PrivateExceptions::ParseEnumException("Not a valid MLD version: " + text);
}

std::string MLDVersionToString(MLDVersion version)
{
    switch (version) {
    case MLDVersion::MLDv1:
        return MLDVersion1;
    case MLDVersion::MLDv2:
        return MLDVersion2;
    }
    throw InvalidEnumerator(version);
}

std::ostream& operator<<(std::ostream& out, MLDVersion version)
{
    return out << MLDVersionToString(version);
}

} // namespace API
