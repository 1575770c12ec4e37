/*
 * Checks the conversion between MLD versions and their texts in both directions: "1" and "2" are
 * the only texts accepted here, and a refusal must name the offending text or number.
 */
#include "MLDVersion.h"

#include "EnumTextChecks.h"
#include "Exception.h"

#include <gtest/gtest.h>

namespace {

using API::MLDVersion;

TEST(MLDVersion, EveryVersionPrintsAndParsesBack)
{
    ExpectTextsRoundTrip<MLDVersion>({{MLDVersion::MLDv1, "1"}, {MLDVersion::MLDv2, "2"}}, API::MLDVersionToString,
                                     API::ParseMLDVersion);
}

TEST(MLDVersion, ParseRefusesEveryOtherText)
{
    // The name "MLDv1" and a blank before the digit are refused too: parsing takes the bare digit
    // only.
    for (const char* text : {"3", "0", "MLDv1", " 2", ""}) {
        SCOPED_TRACE(text);
        try {
            API::ParseMLDVersion(text);
            ADD_FAILURE() << "accepted";
        } catch (const API::PrivateExceptions::ParseEnumException& e) {
            EXPECT_EQ(std::string("Not a valid MLD version: ") + text, e.getInfo());
        }
    }
}

TEST(MLDVersion, ValueOutsideTheVersionsIsRefused)
{
    // 0 and 3 are the neighbours of the valid values 1 and 2, so an error at either end of the
    // range would show.
    ExpectValueRefused(static_cast<MLDVersion>(0), API::MLDVersionToString, "API::MLDVersion: 0");
    ExpectValueRefused(static_cast<MLDVersion>(3), API::MLDVersionToString, "API::MLDVersion: 3");
}

} // namespace
