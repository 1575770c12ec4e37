#ifndef KORVANTA_RPC_EXPECTED_H
#define KORVANTA_RPC_EXPECTED_H

#include <exception>
#include <stdexcept>
#include <typeinfo>
#include <utility>

namespace Korvanta {
namespace RPC {

/// Either a value of type T or the exception that replaced it. No operation blocks.
template <typename T>
class Expected {
public:
    /// Holds the value. Throws what copying T throws.
    Expected(const T& value) : value_(value), hasValue_(true) {}
    /// Holds the value. Throws what moving T throws.
    Expected(T&& value) : value_(std::move(value)), hasValue_(true) {}

    /// Holds a copy of the error, thrown as type E.
    /// Throws std::invalid_argument "slicing detected" when the dynamic type of
    /// the error is not exactly E, so that no error is stored cut down to a base.
    template <typename E>
    static Expected fromException(const E& error)
    {
        if (typeid(error) != typeid(E))
            throw std::invalid_argument("slicing detected");
        return Expected(std::make_exception_ptr(error));
    }

    /// Holds the given exception (as from std::current_exception()).
    /// Throws std::invalid_argument when the pointer is null.
    static Expected fromExceptionPtr(std::exception_ptr error)
    {
        if (!error)
            throw std::invalid_argument("null exception");
        return Expected(std::move(error));
    }

    /// True when a value is held. Never throws.
    bool hasValue() const noexcept { return hasValue_; }

    /// The value; rethrows the stored exception when there is none.
    T& value()
    {
        if (!hasValue_)
            std::rethrow_exception(error_);
        return value_;
    }
    /// The value; rethrows the stored exception when there is none.
    const T& value() const
    {
        if (!hasValue_)
            std::rethrow_exception(error_);
        return value_;
    }

    /// The stored exception; null when a value is held. Never throws.
    std::exception_ptr exception() const noexcept { return error_; }

private:
    explicit Expected(std::exception_ptr error) : value_(), error_(std::move(error)), hasValue_(false) {}

    T value_;
    std::exception_ptr error_;
    bool hasValue_;
};

} // namespace RPC
} // namespace Korvanta

#endif
