#ifndef KORVANTA_COMMUNICATION_BATCH_H
#define KORVANTA_COMMUNICATION_BATCH_H

#include <cstddef>
#include <tuple>
#include <utility>
#include <vector>

#include "Bound.h"

namespace Korvanta {
namespace RPC {
class RequestSender;
} // namespace RPC

namespace Communication {

namespace BatchDetail {

template <class Arguments>
struct Columns;

template <class... Ts>
struct Columns<std::tuple<Ts...>> {
    using type = std::tuple<std::vector<Ts>...>;
};

template <class R>
struct Results {
    using type = std::vector<R>;
};

template <>
struct Results<void> {
    using type = void;
};

} // namespace BatchDetail

template <class B>
class Batch;

/// One bound request X applied to many objects in one call. The arguments are kept column by
/// column: one vector per argument of X, the first holding the RemoteIds; entry i of every
/// column belongs to the i-th object, and entry i of the result answers it. The command name is
/// X's followed by "/Batch". An object's entry is appended through its RequestSender
/// (append_to), which admits it like any other request of the object: the appends are closed to
/// everyone else.
template <class X>
class Batch<Bound<X>> {
public:
    using argument_type = typename BatchDetail::Columns<typename Bound<X>::argument_type>::type;
    using result_type = typename BatchDetail::Results<typename Bound<X>::result_type>::type;

    /// The argument columns. Never throws.
    const argument_type& columns() const noexcept { return columns_; }
    /// Number of objects. Never throws.
    std::size_t size() const noexcept { return std::get<0>(columns_).size(); }
    bool empty() const noexcept { return size() == 0; }

protected:
    friend class Korvanta::RPC::RequestSender;

    /// Appends one object's arguments, one value per column (the RemoteId first).
    /// Non-blocking; throws what building the values throws (std::bad_alloc, range checks).
    template <class... Args>
    void Emplace(Args&&... args)
    {
        static_assert(sizeof...(Args) == std::tuple_size<argument_type>::value,
                      "Emplace takes one value per argument of the request");
        emplace(std::index_sequence_for<Args...>(), std::forward<Args>(args)...);
    }

private:
    template <std::size_t... Is, class... Args>
    void emplace(std::index_sequence<Is...>, Args&&... args)
    {
        // Each value is built first, so that a value that cannot be built leaves every column as it was.
        auto values = std::make_tuple(typename std::tuple_element<Is, argument_type>::type::value_type(
            std::forward<Args>(args))...);
        int room[] = {0, (makeRoom(std::get<Is>(columns_)), 0)...};
        int append[] = {0, (std::get<Is>(columns_).push_back(std::move(std::get<Is>(values))), 0)...};
        (void)room;
        (void)append;
    }

    // Room for one more entry, so that the appends that follow cannot fail half way.
    template <class Column>
    static void makeRoom(Column& column)
    {
        if (column.size() == column.capacity())
            column.reserve(column.empty() ? 8 : 2 * column.size());
    }

    argument_type columns_;
};

} // namespace Communication
} // namespace Korvanta

#endif
