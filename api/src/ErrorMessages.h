#pragma once

#include <string>

namespace API {

/// The message template stored for `code` (exact, case-sensitive match), or `code` itself when
/// the table has no row for it. Does not block; throws only std::bad_alloc.
std::string GetErrorMessage(const std::string& code);

/// The message for `code` filled with `info`: every "%s" of the template is replaced by a non-empty
/// info, a template without "%s" gets ". Info: " and the info appended; with an empty info an
/// unfilled ": %s" is removed and any other "%s" becomes "(null)".
/// Does not block; throws only std::bad_alloc.
std::string GetErrorMessage(const std::string& code, const std::string& info);

/// True when `text` contains "%s". Does not block or throw.
bool ErrorMessageHasArgument(const std::string& text);

} // namespace API
