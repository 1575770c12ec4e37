#pragma once

// Packing program values into attribute trees and unpacking them back.
//
// These forms are protocol: client and server must agree on them byte for byte.
//
//   bool, int, enumerations        INT32 [v]          long long (and long)   INT64 [v]
//   double                         DOUBLE [v]         std::string            STRING [s]
//   std::vector<unsigned char>     STRING [bytes]     std::vector<int/long long/double/std::string>
//                                                       one flat node of the matching kind
//   tuple, pair, structure         LIST [members]     std::vector<T> of other T  LIST [Pack(t)...]
//   std::vector<enumeration>       INT32 [values]     std::map<K, V>         LIST [keys, values]
//   RecursiveAttribute             the node itself, shared
//
// Unpacking a scalar takes element 0 and ignores further elements. Tuples and pairs are read
// strictly (a short list raises std::out_of_range), structures tolerantly (members without an
// element keep their value). Maps are received as LIST [keys, values]. Vectors of records and
// enumerations are appended to, flat vectors are replaced.
//
// Errors of every Unpack: std::runtime_error "Tried to read from empty RecursiveAttribute." for a
// tree without node, std::bad_cast for a node of another kind than the target needs,
// std::out_of_range for a scalar read from a node without elements. None of them blocks.
//
// Record types provide `Pack(const Record&)` and `Unpack(const RecursiveAttribute&, Record&)` in
// their own namespace; the templates here find them through argument-dependent lookup, so tuples,
// vectors and maps of records need nothing further. The macros at the end of this header write
// both functions from a member list:
//
//   namespace Korvanta::Communication {
//   struct FrameResult { long long timestamp = 0; std::vector<int> ids; };
//   KORVANTA_RECORD_TOLERANT(FrameResult, timestamp, ids)  // reply records: missing members keep defaults
//   struct TagFormat { int offset = 0; int length = 0; };
//   KORVANTA_RECORD_STRICT(TagFormat, offset, length)       // a short list raises std::out_of_range
//   }
//
// Both pack as LIST [Pack(member 1) ... Pack(member n)] in the order given. The definitions are
// inline templates accepting exactly that type (a body compiles only when used, so receive-only
// records may hold members without Pack); they belong in the header after the type. To keep this header out of a record's
// header, put KORVANTA_RECORD_DECLARE(Type) there (it needs only RecursiveAttribute.h) and
// KORVANTA_RECORD_TOLERANT_IMPL / KORVANTA_RECORD_STRICT_IMPL (same arguments) in the source file,
// inside the same namespace. Up to 64 members.
//
// Calling Pack from another namespace that has Pack overloads of its own hides these by
// ordinary lookup; write `using Korvanta::RPC::Pack;` first (a qualified call would not find the
// record overloads), or use Korvanta::RPC::Extract for unpacking.

#include "RecursiveAttribute.h"

#include <cstddef>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace Korvanta::RPC {

// ---- Non-template overloads. Pack never blocks; throws std::bad_alloc only. ----

RecursiveAttribute Pack(bool value);
RecursiveAttribute Pack(int value);
RecursiveAttribute Pack(long value);
RecursiveAttribute Pack(long long value);
RecursiveAttribute Pack(double value);
RecursiveAttribute Pack(const char* value);
RecursiveAttribute Pack(const std::string& value);
RecursiveAttribute Pack(std::string&& value);
RecursiveAttribute Pack(const std::vector<unsigned char>& bytes);
RecursiveAttribute Pack(std::vector<unsigned char>&& bytes);
RecursiveAttribute Pack(const std::vector<int>& values);
RecursiveAttribute Pack(std::vector<int>&& values);
RecursiveAttribute Pack(const std::vector<long long>& values);
RecursiveAttribute Pack(std::vector<long long>&& values);
/// std::int64_t is long here: its vectors travel as the same flat INT64 node as long long's.
RecursiveAttribute Pack(const std::vector<long>& values);
RecursiveAttribute Pack(const std::vector<double>& values);
RecursiveAttribute Pack(std::vector<double>&& values);
RecursiveAttribute Pack(const std::vector<std::string>& values);
RecursiveAttribute Pack(std::vector<std::string>&& values);
RecursiveAttribute Pack(const std::vector<RecursiveAttribute>& trees);
RecursiveAttribute Pack(std::vector<RecursiveAttribute>&& trees);
RecursiveAttribute Pack(const RecursiveAttribute& tree);
RecursiveAttribute Pack(RecursiveAttribute&& tree);

void Unpack(const RecursiveAttribute& tree, bool& value);
void Unpack(const RecursiveAttribute& tree, int& value);
void Unpack(const RecursiveAttribute& tree, long& value);
void Unpack(const RecursiveAttribute& tree, long long& value);
void Unpack(const RecursiveAttribute& tree, double& value);
void Unpack(const RecursiveAttribute& tree, std::string& value);
void Unpack(const RecursiveAttribute& tree, std::vector<unsigned char>& bytes);
void Unpack(const RecursiveAttribute& tree, std::vector<int>& values);
void Unpack(const RecursiveAttribute& tree, std::vector<long long>& values);
void Unpack(const RecursiveAttribute& tree, std::vector<long>& values);
void Unpack(const RecursiveAttribute& tree, std::vector<double>& values);
void Unpack(const RecursiveAttribute& tree, std::vector<std::string>& values);
void Unpack(const RecursiveAttribute& tree, std::vector<RecursiveAttribute>& trees);
void Unpack(const RecursiveAttribute& tree, RecursiveAttribute& out);

// ---- Templates (all declared before any is defined, so they find each other). ----

/// An enumeration packs as INT32 of its numeric value.
template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
RecursiveAttribute Pack(E value);
/// Element 0 of an INT32 node, converted without range check.
template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
void Unpack(const RecursiveAttribute& tree, E& value);

/// LIST of the members' packs in tuple order; the empty tuple gives an empty LIST.
template <class... Ts>
RecursiveAttribute Pack(const std::tuple<Ts...>& members);
template <class... Ts>
RecursiveAttribute Pack(std::tuple<Ts...>&& members);
/// Strict: element i into member i; a short list raises std::out_of_range when the first missing
/// element is reached (earlier members are already set). Extra elements are ignored.
template <class... Ts>
void Unpack(const RecursiveAttribute& tree, std::tuple<Ts...>& members);
/// As the tuple of the two members.
template <class A, class B>
RecursiveAttribute Pack(const std::pair<A, B>& value);
template <class A, class B>
void Unpack(const RecursiveAttribute& tree, std::pair<A, B>& value);
/// LIST [keys, values] with the keys packed as std::vector<K> and the values as std::vector<V>.
template <class K, class V, class C, class A>
RecursiveAttribute Pack(const std::map<K, V, C, A>& values);
/// LIST [keys, values]; throws std::runtime_error "Deserialization failed for std::map: number of
/// keys != number of values." when the counts differ. Later keys overwrite; the map is not cleared.
template <class K, class V, class C, class A>
void Unpack(const RecursiveAttribute& tree, std::map<K, V, C, A>& values);

/// LIST of the elements' packs, for element types without a flat node form.
template <class T, std::enable_if_t<!std::is_enum_v<T>, int> = 0>
RecursiveAttribute Pack(const std::vector<T>& values);
/// Each LIST element unpacked into a default-constructed T and appended.
template <class T, std::enable_if_t<!std::is_enum_v<T>, int> = 0>
void Unpack(const RecursiveAttribute& tree, std::vector<T>& values);
/// One INT32 node of the numeric values.
template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
RecursiveAttribute Pack(const std::vector<E>& values);
/// The elements of an INT32 node, converted and appended.
template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
void Unpack(const RecursiveAttribute& tree, std::vector<E>& values);

/// A default-constructed T unpacked from the tree. Throws as the matching Unpack.
template <class T>
T Extract(const RecursiveAttribute& tree);

namespace Detail {

template <std::size_t... Is>
using Sequence = std::index_sequence<Is...>;
template <std::size_t N>
using MakeSequence = std::make_index_sequence<N>;

/// Packs tuple members 1 to N in order and appends them to `out`.
template <std::size_t N>
struct PackHelper;
/// Unpacks list elements 1 to N into tuple members 1 to N (checked index).
template <std::size_t N>
struct UnpackHelper;

/// A structure's members, in member order, to a LIST.
template <class... Ms>
RecursiveAttribute PackStruct(const Ms&... members);

/// LIST to the members of a structure, tolerant: a member without element, or whose own
/// unpacking raises std::out_of_range, keeps its value; other errors propagate.
template <class... Ms, std::size_t... Is>
void UnpackStructImpl(const RecursiveAttribute& tree, std::tuple<Ms&...> members, Sequence<Is...>);

/// Element `index` of a LIST's elements; std::out_of_range when there is none.
const RecursiveAttribute& ElementAt(const std::vector<RecursiveAttribute>& elements, std::size_t index);
[[noreturn]] void ThrowMapSizeMismatch();

} // namespace Detail

// ---- Template definitions. ----

template <class E, std::enable_if_t<std::is_enum_v<E>, int>>
RecursiveAttribute Pack(E value)
{
    return Pack(static_cast<int>(value));
}

template <class E, std::enable_if_t<std::is_enum_v<E>, int>>
void Unpack(const RecursiveAttribute& tree, E& value)
{
    value = static_cast<E>(tree.get_by_index<int>(0));
}

namespace Detail {

template <std::size_t N>
struct PackHelper {
    template <class Tuple>
    static void pack(Tuple&& members, std::vector<RecursiveAttribute>& out)
    {
        PackHelper<N - 1>::pack(std::forward<Tuple>(members), out);
        // Only member N-1 is moved from an rvalue tuple; the others stay intact.
        out.push_back(Pack(std::get<N - 1>(std::forward<Tuple>(members))));
    }
};

template <>
struct PackHelper<0> {
    template <class Tuple>
    static void pack(Tuple&&, std::vector<RecursiveAttribute>&)
    {
    }
};

template <std::size_t N>
struct UnpackHelper {
    template <class Tuple>
    static void unpack(const std::vector<RecursiveAttribute>& elements, Tuple& members)
    {
        UnpackHelper<N - 1>::unpack(elements, members);
        Unpack(ElementAt(elements, N - 1), std::get<N - 1>(members));
    }
};

template <>
struct UnpackHelper<0> {
    template <class Tuple>
    static void unpack(const std::vector<RecursiveAttribute>&, Tuple&)
    {
    }
};

template <class Tuple>
RecursiveAttribute PackTuple(Tuple&& members)
{
    constexpr std::size_t size = std::tuple_size_v<std::remove_reference_t<Tuple>>;
    std::vector<RecursiveAttribute> out;
    out.reserve(size);
    PackHelper<size>::pack(std::forward<Tuple>(members), out);
    return RecursiveAttribute(std::move(out));
}

template <class Tuple>
void UnpackTupleStrict(const RecursiveAttribute& tree, Tuple& members)
{
    UnpackHelper<std::tuple_size_v<Tuple>>::unpack(tree.elements<RecursiveAttribute>(), members);
}

template <class M>
void UnpackMemberTolerant(const std::vector<RecursiveAttribute>& elements, std::size_t index, M& member)
{
    if (index >= elements.size())
        return;
    try {
        Unpack(elements[index], member);
    } catch (const std::out_of_range&) {
        // A nested node shorter than needed: the member keeps what it had.
    }
}

template <class... Ms>
RecursiveAttribute PackStruct(const Ms&... members)
{
    std::vector<RecursiveAttribute> out;
    out.reserve(sizeof...(Ms));
    (out.push_back(Pack(members)), ...);
    return RecursiveAttribute(std::move(out));
}

template <class... Ms, std::size_t... Is>
void UnpackStructImpl(const RecursiveAttribute& tree, std::tuple<Ms&...> members, Sequence<Is...>)
{
    static_assert(sizeof...(Ms) == sizeof...(Is), "one index per member");
    const std::vector<RecursiveAttribute>& elements = tree.elements<RecursiveAttribute>();
    (UnpackMemberTolerant(elements, Is, std::get<Is>(members)), ...);
    (void)elements;
}

template <class... Ms>
void UnpackStructTolerant(const RecursiveAttribute& tree, std::tuple<Ms&...> members)
{
    UnpackStructImpl(tree, members, MakeSequence<sizeof...(Ms)>{});
}

template <class... Ms>
void UnpackStructStrict(const RecursiveAttribute& tree, std::tuple<Ms&...> members)
{
    UnpackTupleStrict(tree, members);
}

} // namespace Detail

template <class... Ts>
RecursiveAttribute Pack(const std::tuple<Ts...>& members)
{
    return Detail::PackTuple(members);
}

template <class... Ts>
RecursiveAttribute Pack(std::tuple<Ts...>&& members)
{
    return Detail::PackTuple(std::move(members));
}

template <class... Ts>
void Unpack(const RecursiveAttribute& tree, std::tuple<Ts...>& members)
{
    Detail::UnpackTupleStrict(tree, members);
}

template <class A, class B>
RecursiveAttribute Pack(const std::pair<A, B>& value)
{
    return Detail::PackStruct(value.first, value.second);
}

template <class A, class B>
void Unpack(const RecursiveAttribute& tree, std::pair<A, B>& value)
{
    std::tuple<A&, B&> members(value.first, value.second);
    Detail::UnpackTupleStrict(tree, members);
}

template <class K, class V, class C, class A>
RecursiveAttribute Pack(const std::map<K, V, C, A>& values)
{
    std::vector<K> keys;
    std::vector<V> mapped;
    keys.reserve(values.size());
    mapped.reserve(values.size());
    for (const auto& entry : values) {
        keys.push_back(entry.first);
        mapped.push_back(entry.second);
    }
    return Detail::PackTuple(std::forward_as_tuple(std::move(keys), std::move(mapped)));
}

template <class K, class V, class C, class A>
void Unpack(const RecursiveAttribute& tree, std::map<K, V, C, A>& values)
{
    std::tuple<std::vector<K>, std::vector<V>> columns;
    Detail::UnpackTupleStrict(tree, columns);
    std::vector<K>& keys = std::get<0>(columns);
    std::vector<V>& mapped = std::get<1>(columns);
    if (keys.size() != mapped.size())
        Detail::ThrowMapSizeMismatch();
    for (std::size_t i = 0; i < keys.size(); ++i)
        values.insert_or_assign(std::move(keys[i]), std::move(mapped[i]));
}

template <class T, std::enable_if_t<!std::is_enum_v<T>, int>>
RecursiveAttribute Pack(const std::vector<T>& values)
{
    std::vector<RecursiveAttribute> out;
    out.reserve(values.size());
    for (const T& value : values)
        out.push_back(Pack(value));
    return RecursiveAttribute(std::move(out));
}

template <class T, std::enable_if_t<!std::is_enum_v<T>, int>>
void Unpack(const RecursiveAttribute& tree, std::vector<T>& values)
{
    const std::vector<RecursiveAttribute>& elements = tree.elements<RecursiveAttribute>();
    values.reserve(values.size() + elements.size());
    for (const RecursiveAttribute& element : elements) {
        T value{};
        Unpack(element, value);
        values.push_back(std::move(value));
    }
}

template <class E, std::enable_if_t<std::is_enum_v<E>, int>>
RecursiveAttribute Pack(const std::vector<E>& values)
{
    std::vector<int> numbers;
    numbers.reserve(values.size());
    for (E value : values)
        numbers.push_back(static_cast<int>(value));
    return RecursiveAttribute(std::move(numbers));
}

template <class E, std::enable_if_t<std::is_enum_v<E>, int>>
void Unpack(const RecursiveAttribute& tree, std::vector<E>& values)
{
    const std::vector<int>& numbers = tree.elements<int>();
    values.reserve(values.size() + numbers.size());
    for (int number : numbers)
        values.push_back(static_cast<E>(number));
}

template <class T>
T Extract(const RecursiveAttribute& tree)
{
    T value{};
    Unpack(tree, value);
    return value;
}

} // namespace Korvanta::RPC

// ---- Record macros (see the top of this header). ----

#define KORVANTA_PP_CAT_(a, b) a##b
#define KORVANTA_PP_CAT(a, b) KORVANTA_PP_CAT_(a, b)
#define KORVANTA_PP_COUNT_(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18,  \
                           _19, _20, _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32, _33, _34,    \
                           _35, _36, _37, _38, _39, _40, _41, _42, _43, _44, _45, _46, _47, _48, _49, _50,    \
                           _51, _52, _53, _54, _55, _56, _57, _58, _59, _60, _61, _62, _63, _64, N, ...)      \
    N
#define KORVANTA_PP_COUNT(...)                                                                                \
    KORVANTA_PP_COUNT_(__VA_ARGS__, 64, 63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47,   \
                       46, 45, 44, 43, 42, 41, 40, 39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26, 25, \
                       24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1)

// KORVANTA_PP_MEMBERS(v, a, b, c) expands to v.a, v.b, v.c
#define KORVANTA_PP_M1(v, m) v.m
#define KORVANTA_PP_M2(v, m, ...) v.m, KORVANTA_PP_M1(v, __VA_ARGS__)
#define KORVANTA_PP_M3(v, m, ...) v.m, KORVANTA_PP_M2(v, __VA_ARGS__)
#define KORVANTA_PP_M4(v, m, ...) v.m, KORVANTA_PP_M3(v, __VA_ARGS__)
#define KORVANTA_PP_M5(v, m, ...) v.m, KORVANTA_PP_M4(v, __VA_ARGS__)
#define KORVANTA_PP_M6(v, m, ...) v.m, KORVANTA_PP_M5(v, __VA_ARGS__)
#define KORVANTA_PP_M7(v, m, ...) v.m, KORVANTA_PP_M6(v, __VA_ARGS__)
#define KORVANTA_PP_M8(v, m, ...) v.m, KORVANTA_PP_M7(v, __VA_ARGS__)
#define KORVANTA_PP_M9(v, m, ...) v.m, KORVANTA_PP_M8(v, __VA_ARGS__)
#define KORVANTA_PP_M10(v, m, ...) v.m, KORVANTA_PP_M9(v, __VA_ARGS__)
#define KORVANTA_PP_M11(v, m, ...) v.m, KORVANTA_PP_M10(v, __VA_ARGS__)
#define KORVANTA_PP_M12(v, m, ...) v.m, KORVANTA_PP_M11(v, __VA_ARGS__)
#define KORVANTA_PP_M13(v, m, ...) v.m, KORVANTA_PP_M12(v, __VA_ARGS__)
#define KORVANTA_PP_M14(v, m, ...) v.m, KORVANTA_PP_M13(v, __VA_ARGS__)
#define KORVANTA_PP_M15(v, m, ...) v.m, KORVANTA_PP_M14(v, __VA_ARGS__)
#define KORVANTA_PP_M16(v, m, ...) v.m, KORVANTA_PP_M15(v, __VA_ARGS__)
#define KORVANTA_PP_M17(v, m, ...) v.m, KORVANTA_PP_M16(v, __VA_ARGS__)
#define KORVANTA_PP_M18(v, m, ...) v.m, KORVANTA_PP_M17(v, __VA_ARGS__)
#define KORVANTA_PP_M19(v, m, ...) v.m, KORVANTA_PP_M18(v, __VA_ARGS__)
#define KORVANTA_PP_M20(v, m, ...) v.m, KORVANTA_PP_M19(v, __VA_ARGS__)
#define KORVANTA_PP_M21(v, m, ...) v.m, KORVANTA_PP_M20(v, __VA_ARGS__)
#define KORVANTA_PP_M22(v, m, ...) v.m, KORVANTA_PP_M21(v, __VA_ARGS__)
#define KORVANTA_PP_M23(v, m, ...) v.m, KORVANTA_PP_M22(v, __VA_ARGS__)
#define KORVANTA_PP_M24(v, m, ...) v.m, KORVANTA_PP_M23(v, __VA_ARGS__)
#define KORVANTA_PP_M25(v, m, ...) v.m, KORVANTA_PP_M24(v, __VA_ARGS__)
#define KORVANTA_PP_M26(v, m, ...) v.m, KORVANTA_PP_M25(v, __VA_ARGS__)
#define KORVANTA_PP_M27(v, m, ...) v.m, KORVANTA_PP_M26(v, __VA_ARGS__)
#define KORVANTA_PP_M28(v, m, ...) v.m, KORVANTA_PP_M27(v, __VA_ARGS__)
#define KORVANTA_PP_M29(v, m, ...) v.m, KORVANTA_PP_M28(v, __VA_ARGS__)
#define KORVANTA_PP_M30(v, m, ...) v.m, KORVANTA_PP_M29(v, __VA_ARGS__)
#define KORVANTA_PP_M31(v, m, ...) v.m, KORVANTA_PP_M30(v, __VA_ARGS__)
#define KORVANTA_PP_M32(v, m, ...) v.m, KORVANTA_PP_M31(v, __VA_ARGS__)
#define KORVANTA_PP_M33(v, m, ...) v.m, KORVANTA_PP_M32(v, __VA_ARGS__)
#define KORVANTA_PP_M34(v, m, ...) v.m, KORVANTA_PP_M33(v, __VA_ARGS__)
#define KORVANTA_PP_M35(v, m, ...) v.m, KORVANTA_PP_M34(v, __VA_ARGS__)
#define KORVANTA_PP_M36(v, m, ...) v.m, KORVANTA_PP_M35(v, __VA_ARGS__)
#define KORVANTA_PP_M37(v, m, ...) v.m, KORVANTA_PP_M36(v, __VA_ARGS__)
#define KORVANTA_PP_M38(v, m, ...) v.m, KORVANTA_PP_M37(v, __VA_ARGS__)
#define KORVANTA_PP_M39(v, m, ...) v.m, KORVANTA_PP_M38(v, __VA_ARGS__)
#define KORVANTA_PP_M40(v, m, ...) v.m, KORVANTA_PP_M39(v, __VA_ARGS__)
#define KORVANTA_PP_M41(v, m, ...) v.m, KORVANTA_PP_M40(v, __VA_ARGS__)
#define KORVANTA_PP_M42(v, m, ...) v.m, KORVANTA_PP_M41(v, __VA_ARGS__)
#define KORVANTA_PP_M43(v, m, ...) v.m, KORVANTA_PP_M42(v, __VA_ARGS__)
#define KORVANTA_PP_M44(v, m, ...) v.m, KORVANTA_PP_M43(v, __VA_ARGS__)
#define KORVANTA_PP_M45(v, m, ...) v.m, KORVANTA_PP_M44(v, __VA_ARGS__)
#define KORVANTA_PP_M46(v, m, ...) v.m, KORVANTA_PP_M45(v, __VA_ARGS__)
#define KORVANTA_PP_M47(v, m, ...) v.m, KORVANTA_PP_M46(v, __VA_ARGS__)
#define KORVANTA_PP_M48(v, m, ...) v.m, KORVANTA_PP_M47(v, __VA_ARGS__)
#define KORVANTA_PP_M49(v, m, ...) v.m, KORVANTA_PP_M48(v, __VA_ARGS__)
#define KORVANTA_PP_M50(v, m, ...) v.m, KORVANTA_PP_M49(v, __VA_ARGS__)
#define KORVANTA_PP_M51(v, m, ...) v.m, KORVANTA_PP_M50(v, __VA_ARGS__)
#define KORVANTA_PP_M52(v, m, ...) v.m, KORVANTA_PP_M51(v, __VA_ARGS__)
#define KORVANTA_PP_M53(v, m, ...) v.m, KORVANTA_PP_M52(v, __VA_ARGS__)
#define KORVANTA_PP_M54(v, m, ...) v.m, KORVANTA_PP_M53(v, __VA_ARGS__)
#define KORVANTA_PP_M55(v, m, ...) v.m, KORVANTA_PP_M54(v, __VA_ARGS__)
#define KORVANTA_PP_M56(v, m, ...) v.m, KORVANTA_PP_M55(v, __VA_ARGS__)
#define KORVANTA_PP_M57(v, m, ...) v.m, KORVANTA_PP_M56(v, __VA_ARGS__)
#define KORVANTA_PP_M58(v, m, ...) v.m, KORVANTA_PP_M57(v, __VA_ARGS__)
#define KORVANTA_PP_M59(v, m, ...) v.m, KORVANTA_PP_M58(v, __VA_ARGS__)
#define KORVANTA_PP_M60(v, m, ...) v.m, KORVANTA_PP_M59(v, __VA_ARGS__)
#define KORVANTA_PP_M61(v, m, ...) v.m, KORVANTA_PP_M60(v, __VA_ARGS__)
#define KORVANTA_PP_M62(v, m, ...) v.m, KORVANTA_PP_M61(v, __VA_ARGS__)
#define KORVANTA_PP_M63(v, m, ...) v.m, KORVANTA_PP_M62(v, __VA_ARGS__)
#define KORVANTA_PP_M64(v, m, ...) v.m, KORVANTA_PP_M63(v, __VA_ARGS__)
#define KORVANTA_PP_MEMBERS(v, ...) KORVANTA_PP_CAT(KORVANTA_PP_M, KORVANTA_PP_COUNT(__VA_ARGS__))(v, __VA_ARGS__)

// Pack and Unpack as templates that accept exactly `Type`: a body is compiled only when used, so
// a receive-only record may hold members that have no Pack, and a send-only one members without
// Unpack.
#define KORVANTA_RECORD_INLINE_(Type, Reader, ...)                                                          \
    template <class KorvantaRecord, std::enable_if_t<std::is_same_v<KorvantaRecord, Type>, int> = 0>         \
    inline ::Korvanta::RPC::RecursiveAttribute Pack(const KorvantaRecord& korvantaRecord)                    \
    {                                                                                                       \
        return ::Korvanta::RPC::Detail::PackStruct(KORVANTA_PP_MEMBERS(korvantaRecord, __VA_ARGS__));       \
    }                                                                                                       \
    template <class KorvantaRecord, std::enable_if_t<std::is_same_v<KorvantaRecord, Type>, int> = 0>         \
    inline void Unpack(const ::Korvanta::RPC::RecursiveAttribute& korvantaTree, KorvantaRecord& korvantaRecord) \
    {                                                                                                       \
        ::Korvanta::RPC::Detail::Reader(korvantaTree,                                                       \
                                        std::tie(KORVANTA_PP_MEMBERS(korvantaRecord, __VA_ARGS__)));        \
    }

#define KORVANTA_RECORD_OUT_OF_LINE_(Type, Reader, ...)                                                     \
    ::Korvanta::RPC::RecursiveAttribute Pack(const Type& korvantaRecord)                                     \
    {                                                                                                       \
        return ::Korvanta::RPC::Detail::PackStruct(KORVANTA_PP_MEMBERS(korvantaRecord, __VA_ARGS__));       \
    }                                                                                                       \
    void Unpack(const ::Korvanta::RPC::RecursiveAttribute& korvantaTree, Type& korvantaRecord)               \
    {                                                                                                       \
        ::Korvanta::RPC::Detail::Reader(korvantaTree,                                                       \
                                        std::tie(KORVANTA_PP_MEMBERS(korvantaRecord, __VA_ARGS__)));        \
    }

/// Declares `Pack(const Type&)` and `Unpack(const RecursiveAttribute&, Type&)` (needs RecursiveAttribute.h).
#define KORVANTA_RECORD_DECLARE(Type)                                                                        \
    ::Korvanta::RPC::RecursiveAttribute Pack(const Type& korvantaRecord);                                    \
    void Unpack(const ::Korvanta::RPC::RecursiveAttribute& korvantaTree, Type& korvantaRecord);

/// Inline Pack/Unpack of a reply record: LIST of the members; missing members keep their values.
#define KORVANTA_RECORD_TOLERANT(Type, ...) KORVANTA_RECORD_INLINE_(Type, UnpackStructTolerant, __VA_ARGS__)
/// Inline Pack/Unpack read strictly: a short list raises std::out_of_range.
#define KORVANTA_RECORD_STRICT(Type, ...) KORVANTA_RECORD_INLINE_(Type, UnpackStructStrict, __VA_ARGS__)
/// Out-of-line definitions matching KORVANTA_RECORD_DECLARE, for a source file (every member
/// needs both Pack and Unpack).
#define KORVANTA_RECORD_TOLERANT_IMPL(Type, ...) KORVANTA_RECORD_OUT_OF_LINE_(Type, UnpackStructTolerant, __VA_ARGS__)
#define KORVANTA_RECORD_STRICT_IMPL(Type, ...) KORVANTA_RECORD_OUT_OF_LINE_(Type, UnpackStructStrict, __VA_ARGS__)
