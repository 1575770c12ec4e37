#pragma once

#include "CommunicationException.h"
#include "Pack.h"

#include <string>
#include <type_traits>

namespace Korvanta::Communication {

/// An integer that must lie in [Min, Max]. The range is checked when it is built from a plain
/// value, when it is packed and when it is unpacked; a value outside raises InvalidConfig whose
/// message is the value's decimal text. Default construction gives Min.
template <class T, T Min, T Max>
class RangedValue {
    static_assert(std::is_integral_v<T>, "RangedValue holds an integer");
    static_assert(Min <= Max, "empty range");

public:
    using value_type = T;
    static constexpr T minimum = Min;
    static constexpr T maximum = Max;

    /// Min. Never throws.
    constexpr RangedValue() noexcept : value_(Min) {}
    /// Never blocks. Throws InvalidConfig when `value` is outside [Min, Max].
    RangedValue(T value) : value_(Check(value)) {}

    /// The plain value. Never blocks, never throws.
    constexpr T value() const noexcept { return value_; }
    /// The plain value. Never blocks, never throws.
    constexpr operator T() const noexcept { return value_; }

    /// `value` itself. Never blocks. Throws InvalidConfig when it is outside [Min, Max].
    static T Check(T value)
    {
        if (value < Min || value > Max)
            throw InvalidConfig(value);
        return value;
    }

private:
    T value_;
};

/// As T, after the range check (InvalidConfig).
template <class T, T Min, T Max>
RPC::RecursiveAttribute Pack(const RangedValue<T, Min, Max>& value)
{
    return RPC::Pack(RangedValue<T, Min, Max>::Check(value.value()));
}

/// As T, then the range check (InvalidConfig, `value` unchanged); the errors of Unpack into T.
template <class T, T Min, T Max>
void Unpack(const RPC::RecursiveAttribute& tree, RangedValue<T, Min, Max>& value)
{
    T plain{};
    RPC::Unpack(tree, plain);
    value = RangedValue<T, Min, Max>(plain);
}

} // namespace Korvanta::Communication
