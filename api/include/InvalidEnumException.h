#pragma once

#include "RemoteException.h"
#include "StringUtils.h"

#include <string>
#include <type_traits>
#include <typeinfo>

namespace API {

/// A value of the enumeration `E` outside its name table. Not part of the API::Exception tree:
/// code "InvalidEnumException", info "<type of E>: <value>", message composed by
/// RemoteException::CreateExceptionString.
template <typename E>
class InvalidEnumException : public RemoteException
{
    static_assert(std::is_enum<E>::value, "InvalidEnumException needs an enumeration type");

public:
    /// Does not block; throws only std::bad_alloc.
    explicit InvalidEnumException(E value)
        : RemoteException("localhost", "InvalidEnumException", Info(value))
    {
    }

private:
    static std::string Info(E value)
    {
        // The unary plus promotes character-sized enumerations so that they print as numbers.
        return Demangle(typeid(E).name()) + ": " + std::to_string(+static_cast<std::underlying_type_t<E>>(value));
    }
};

/// The exception that the text converters of enumerations throw for a value outside their table.
/// Does not block; throws only std::bad_alloc.
template <typename E>
InvalidEnumException<E> InvalidEnumerator(E value)
{
    return InvalidEnumException<E>(value);
}

} // namespace API
