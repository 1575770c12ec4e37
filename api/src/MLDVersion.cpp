/*
 * Converts MLD versions to and from the texts "1" and "2" through one table, which parsing,
 * formatting and streaming share.
 */
#include "MLDVersion.h"

#include <ostream>

#include "EnumNames.h"
#include "Exception.h"
#include "InvalidEnumException.h"

namespace API {

namespace {

constexpr auto kMLDVersions = Korvanta::MakeEnumNames<MLDVersion>({
    {MLDVersion::MLDv1, "1"},
    {MLDVersion::MLDv2, "2"},
});

} // namespace

MLDVersion ParseMLDVersion(const std::string& text)
{
    // "2" gives MLDv2, while "MLDv2" has no entry; the lambda builds the exception that names the
    // rejected text.
    return kMLDVersions.ParseExact(text, [](const std::string& given) {
        return PrivateExceptions::ParseEnumException("Not a valid MLD version: " + given);
    });
}

std::string MLDVersionToString(MLDVersion version)
{
    return kMLDVersions.Text(version, InvalidEnumerator<MLDVersion>);
}

std::ostream& operator<<(std::ostream& out, MLDVersion version)
{
    return out << MLDVersionToString(version);
}

} // namespace API
