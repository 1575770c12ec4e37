/*
 * Converts plain values to RecursiveAttribute nodes and back, as the non-template base that the
 * templates and record macros of Pack.h end in. Each Pack puts its value into a vector whose
 * element type selects the node kind, so a scalar is a vector of one. Scalar Unpacks read element
 * 0, and vector Unpacks replace the target with the whole element list. The functions share no
 * state; the two Detail helpers raise the errors of the list and map templates.
 */
#include "Pack.h"

#include <stdexcept>
#include <utility>

namespace Korvanta::RPC {

RecursiveAttribute Pack(bool value)
{
    return RecursiveAttribute(std::vector<int>{value ? 1 : 0});
}

RecursiveAttribute Pack(int value)
{
    return RecursiveAttribute(std::vector<int>{value});
}

// long and long long are distinct types even at equal width; without this overload a long argument
// would be ambiguous between the other arithmetic ones.
RecursiveAttribute Pack(long value)
{
    return RecursiveAttribute(std::vector<long long>{value});
}

RecursiveAttribute Pack(long long value)
{
    return RecursiveAttribute(std::vector<long long>{value});
}

RecursiveAttribute Pack(double value)
{
    return RecursiveAttribute(std::vector<double>{value});
}

// Without this overload a literal would take the built-in pointer-to-bool conversion ahead of
// std::string, and "abc" would pack as INT32 1. The pointer must be non-null and null-terminated.
RecursiveAttribute Pack(const char* value)
{
    return Pack(std::string(value));
}

RecursiveAttribute Pack(const std::string& value)
{
    return RecursiveAttribute(std::vector<std::string>{value});
}

RecursiveAttribute Pack(std::string&& value)
{
    // Built by push_back because a braced initializer list would copy the string instead of moving
    // it.
    std::vector<std::string> values;
    values.reserve(1);
    values.push_back(std::move(value));
    return RecursiveAttribute(std::move(values));
}

RecursiveAttribute Pack(const std::vector<unsigned char>& bytes)
{
    // The iterator range keeps zero bytes: 41 00 42 becomes a string of length 3.
    return Pack(std::string(bytes.begin(), bytes.end()));
}

RecursiveAttribute Pack(std::vector<unsigned char>&& bytes)
{
    // A string cannot take over a vector's buffer, so an rvalue is copied too.
    return Pack(static_cast<const std::vector<unsigned char>&>(bytes));
}

RecursiveAttribute Pack(const std::vector<int>& values)
{
    return RecursiveAttribute(values);
}

RecursiveAttribute Pack(std::vector<int>&& values)
{
    return RecursiveAttribute(std::move(values));
}

RecursiveAttribute Pack(const std::vector<long long>& values)
{
    return RecursiveAttribute(values);
}

RecursiveAttribute Pack(const std::vector<long>& values)
{
    return RecursiveAttribute(std::vector<long long>(values.begin(), values.end()));
}

RecursiveAttribute Pack(std::vector<long long>&& values)
{
    return RecursiveAttribute(std::move(values));
}

RecursiveAttribute Pack(const std::vector<double>& values)
{
    return RecursiveAttribute(values);
}

RecursiveAttribute Pack(std::vector<double>&& values)
{
    return RecursiveAttribute(std::move(values));
}

RecursiveAttribute Pack(const std::vector<std::string>& values)
{
    return RecursiveAttribute(values);
}

RecursiveAttribute Pack(std::vector<std::string>&& values)
{
    return RecursiveAttribute(std::move(values));
}

RecursiveAttribute Pack(const std::vector<RecursiveAttribute>& trees)
{
    return RecursiveAttribute(trees);
}

RecursiveAttribute Pack(std::vector<RecursiveAttribute>&& trees)
{
    return RecursiveAttribute(std::move(trees));
}

RecursiveAttribute Pack(const RecursiveAttribute& tree)
{
    return tree;
}

RecursiveAttribute Pack(RecursiveAttribute&& tree)
{
    // Before C++20 a plain return of the named reference would copy.
    return std::move(tree);
}

void Unpack(const RecursiveAttribute& tree, bool& value)
{
    // Any nonzero number reads as true, so 2 does as well.
    value = tree.get_by_index<int>(0) != 0;
}

void Unpack(const RecursiveAttribute& tree, int& value)
{
    value = tree.get_by_index<int>(0);
}

void Unpack(const RecursiveAttribute& tree, long& value)
{
    value = tree.get_by_index<long long>(0);
}

void Unpack(const RecursiveAttribute& tree, long long& value)
{
    value = tree.get_by_index<long long>(0);
}

void Unpack(const RecursiveAttribute& tree, double& value)
{
    value = tree.get_by_index<double>(0);
}

void Unpack(const RecursiveAttribute& tree, std::string& value)
{
    value = tree.get_by_index<std::string>(0);
}

void Unpack(const RecursiveAttribute& tree, std::vector<unsigned char>& bytes)
{
    const std::string& text = tree.get_by_index<std::string>(0);
    bytes.assign(text.begin(), text.end());
}

void Unpack(const RecursiveAttribute& tree, std::vector<int>& values)
{
    values = tree.elements<int>();
}

void Unpack(const RecursiveAttribute& tree, std::vector<long long>& values)
{
    values = tree.elements<long long>();
}

void Unpack(const RecursiveAttribute& tree, std::vector<long>& values)
{
    const auto& elements = tree.elements<long long>();
    values.assign(elements.begin(), elements.end());
}

void Unpack(const RecursiveAttribute& tree, std::vector<double>& values)
{
    values = tree.elements<double>();
}

void Unpack(const RecursiveAttribute& tree, std::vector<std::string>& values)
{
    values = tree.elements<std::string>();
}

void Unpack(const RecursiveAttribute& tree, std::vector<RecursiveAttribute>& trees)
{
    // Replaces earlier content, whereas the generic vector template would append.
    trees = tree.elements<RecursiveAttribute>();
}

void Unpack(const RecursiveAttribute& tree, RecursiveAttribute& out)
{
    out = tree;
}

namespace Detail {

const RecursiveAttribute& ElementAt(const std::vector<RecursiveAttribute>& elements, std::size_t index)
{
    // The exception type matters: UnpackMemberTolerant catches std::out_of_range, so a nested
    // tuple that is too short leaves the rest of its record readable.
    if (index >= elements.size())
        throw std::out_of_range("RecursiveAttribute list has " + std::to_string(elements.size()) +
                                " elements, element " + std::to_string(index) + " was needed.");
    return elements[index];
}

void ThrowMapSizeMismatch()
{
    // Not a std::out_of_range, so it passes through the tolerant reader: 3 keys with 2 values fail
    // the whole record. The map Unpack calls this before inserting anything.
    throw std::runtime_error("Deserialization failed for std::map: number of keys != number of values.");
}

} // namespace Detail

} // namespace Korvanta::RPC
