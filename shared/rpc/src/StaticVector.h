#ifndef KORVANTA_COMMUNICATION_STATICVECTOR_H
#define KORVANTA_COMMUNICATION_STATICVECTOR_H

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <stdexcept>

namespace Korvanta {
namespace Communication {

/// A vector of at most N elements held in place: an array of N elements
/// followed by the element count. It never allocates and never writes past
/// its array: every operation that would grow it beyond N throws instead.
template <typename T, std::size_t N>
class StaticVector {
    static_assert(N > 0, "a StaticVector holds at least one element");

public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    /// Empty. Never throws.
    StaticVector() = default;

    /// The number of elements. Never throws.
    std::size_t size() const noexcept { return static_cast<std::size_t>(count_); }
    /// N. Never throws.
    static constexpr std::size_t capacity() noexcept { return N; }
    /// Whether no element is held. Never throws.
    bool empty() const noexcept { return count_ == 0; }
    /// Whether N elements are held. Never throws.
    bool full() const noexcept { return count_ >= N; }

    iterator begin() noexcept { return elements_; }
    iterator end() noexcept { return elements_ + size(); }
    const_iterator begin() const noexcept { return elements_; }
    const_iterator end() const noexcept { return elements_ + size(); }

    /// Element i; std::out_of_range when i is not below size().
    T& operator[](std::size_t i) { return elements_[checked(i)]; }
    /// Element i; std::out_of_range when i is not below size().
    const T& operator[](std::size_t i) const { return elements_[checked(i)]; }

    /// Appends one element; std::runtime_error "StaticVector Capacity exceeded."
    /// when N elements are already held (the vector is unchanged then).
    void push_back(const T& value)
    {
        if (full()) {
            throw std::runtime_error("StaticVector Capacity exceeded.");
        }
        elements_[count_] = value;
        ++count_;
    }

    /// Replaces the contents with [first, last); std::out_of_range
    /// "StaticVector::assign: given range exceeds capacity." when the range holds
    /// more than N elements (the vector is unchanged then).
    template <typename InputIt>
    void assign(InputIt first, InputIt last)
    {
        const auto count = std::distance(first, last);
        if (count < 0 || static_cast<std::size_t>(count) > N) {
            throw std::out_of_range("StaticVector::assign: given range exceeds capacity.");
        }
        std::size_t i = 0;
        for (; first != last; ++first) {
            elements_[i++] = *first;
        }
        count_ = i;
    }

    /// Drops every element. Never throws.
    void clear() noexcept { count_ = 0; }

    /// Equal sizes and equal elements in order. Never throws unless T's comparison does.
    friend bool operator==(const StaticVector& a, const StaticVector& b)
    {
        if (a.size() != b.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!(a.elements_[i] == b.elements_[i])) {
                return false;
            }
        }
        return true;
    }
    friend bool operator!=(const StaticVector& a, const StaticVector& b) { return !(a == b); }

private:
    std::size_t checked(std::size_t i) const
    {
        if (i >= size()) {
            throw std::out_of_range("StaticVector: index out of range.");
        }
        return i;
    }

    T elements_[N]{};
    std::uint64_t count_ = 0;
};

} // namespace Communication
} // namespace Korvanta

#endif
