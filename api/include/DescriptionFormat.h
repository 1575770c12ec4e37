#pragma once

namespace API {

/// Formats of an object's description; plain text is the only one.
enum DescriptionFormat
{
    DescriptionFormat_PlainText = 0
};

}  // namespace API
