#ifndef KORVANTA_COMMUNICATION_COUNTERMAP_H
#define KORVANTA_COMMUNICATION_COUNTERMAP_H

#include <cstddef>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

#include "Pack.h"
#include "RecursiveAttribute.h"
#include "StaticVector.h"

namespace Korvanta {
namespace Communication {

namespace Detail {

template <typename T, std::size_t N>
bool storeIsFull(const StaticVector<T, N>& store) noexcept
{
    return store.full();
}
template <typename T>
bool storeIsFull(const std::vector<T>&) noexcept
{
    return false;
}

template <typename T, std::size_t N>
bool storeFits(const StaticVector<T, N>&, std::size_t count) noexcept
{
    return count <= N;
}
template <typename T>
bool storeFits(const std::vector<T>&, std::size_t) noexcept
{
    return true;
}

template <typename T>
void storeReplace(std::vector<T>& store, std::vector<T>&& from) noexcept
{
    store = std::move(from);
}
template <typename T, std::size_t N>
void storeReplace(StaticVector<T, N>& store, std::vector<T>&& from)
{
    store.assign(from.begin(), from.end());
}

} // namespace Detail

/// A map from a counter identifier to a counter value, held as two parallel
/// stores: the keys and the values, entry i of one belonging to entry i of the
/// other, in arrival order. Lookups scan the keys from the first. The two
/// stores always hold the same number of entries: every change checks first
/// and then changes both, so a lookup can never reach past the values.
/// StaticMap and FastMap choose the stores.
template <typename K, typename V, typename KeyStore, typename ValueStore>
class CounterMap {
public:
    using key_type = K;
    using mapped_type = V;
    using iterator = typename ValueStore::iterator;
    using const_iterator = typename ValueStore::const_iterator;

    /// Empty. Never throws.
    CounterMap() = default;

    /// The keys in arrival order. Never throws.
    const KeyStore& keys() const noexcept { return keys_; }
    /// The values, value i belonging to key i. Never throws.
    const ValueStore& values() const noexcept { return values_; }

    /// The number of entries. Never throws.
    std::size_t size() const noexcept { return keys_.size(); }
    /// Whether the map holds no entry. Never throws.
    bool empty() const noexcept { return keys_.size() == 0; }
    /// Drops every entry. Never throws.
    void clear() noexcept
    {
        keys_.clear();
        values_.clear();
    }

    /// The position of the key's value, or end() when the key is absent. Never throws.
    iterator find(const K& key) noexcept
    {
        const std::size_t i = indexOf(key);
        return i < size() ? values_.begin() + i : values_.end();
    }
    /// The position of the key's value, or end() when the key is absent. Never throws.
    const_iterator find(const K& key) const noexcept
    {
        const std::size_t i = indexOf(key);
        return i < size() ? values_.begin() + i : values_.end();
    }
    /// The end of the values: what find() answers for an absent key. Never throws.
    iterator end() noexcept { return values_.end(); }
    const_iterator end() const noexcept { return values_.end(); }

    /// Whether the key is present. Never throws.
    bool contains(const K& key) const noexcept { return indexOf(key) < size(); }

    /// The key's value; an absent key is appended with the value 0 first.
    /// Throws std::runtime_error "StaticVector Capacity exceeded." when a
    /// fixed-capacity map is full (the map is unchanged then), std::bad_alloc.
    V& operator[](const K& key)
    {
        const std::size_t i = indexOf(key);
        if (i < size()) {
            return values_[i];
        }
        if (Detail::storeIsFull(keys_) || Detail::storeIsFull(values_)) {
            throw std::runtime_error("StaticVector Capacity exceeded.");
        }
        keys_.push_back(key);
        values_.push_back(V());
        return values_[i];
    }

    /// Replaces all entries by the given lists, entry i of one belonging to
    /// entry i of the other. Throws std::out_of_range when a list exceeds a
    /// fixed capacity ("StaticVector::assign: given range exceeds capacity.")
    /// or when the lists differ in length; the map is unchanged then.
    void assign(std::vector<K> keys, std::vector<V> values)
    {
        if (!Detail::storeFits(keys_, keys.size()) || !Detail::storeFits(values_, values.size())) {
            throw std::out_of_range("StaticVector::assign: given range exceeds capacity.");
        }
        if (keys.size() != values.size()) {
            throw std::out_of_range("Counter map: number of keys != number of values.");
        }
        Detail::storeReplace(keys_, std::move(keys));
        Detail::storeReplace(values_, std::move(values));
    }

    /// Equal entries in equal order. Never throws.
    friend bool operator==(const CounterMap& a, const CounterMap& b)
    {
        return a.keys_ == b.keys_ && a.values_ == b.values_;
    }
    friend bool operator!=(const CounterMap& a, const CounterMap& b) { return !(a == b); }

private:
    /// The position of the first equal key, or size() when there is none.
    std::size_t indexOf(const K& key) const noexcept
    {
        std::size_t n = size();
        if (values_.size() < n) {
            n = values_.size();
        }
        std::size_t i = 0;
        for (auto it = keys_.begin(); i < n && !(*it == key); ++it) {
            ++i;
        }
        return i;
    }

    KeyStore keys_;
    ValueStore values_;
};

namespace Detail {

/// LIST [INT32 node of the keys, node of the values], in entry order. Throws std::bad_alloc only.
template <typename K, typename V, typename KeyStore, typename ValueStore>
RPC::RecursiveAttribute PackCounterMap(const CounterMap<K, V, KeyStore, ValueStore>& map)
{
    std::vector<int> keys;
    keys.reserve(map.size());
    for (const K& key : map.keys()) {
        keys.push_back(static_cast<int>(key));
    }
    std::vector<RPC::RecursiveAttribute> columns;
    columns.reserve(2);
    columns.push_back(RPC::Pack(std::move(keys)));
    columns.push_back(RPC::Pack(std::vector<V>(map.values().begin(), map.values().end())));
    return RPC::RecursiveAttribute(std::move(columns));
}

/// Reads LIST [keys, values] strictly and replaces the map's entries only when
/// both lists were read, have equal length and fit. Throws std::runtime_error
/// for a tree without node, std::bad_cast for nodes of other kinds,
/// std::out_of_range for fewer than two elements, a value node without
/// elements, unequal lists or a list beyond a fixed capacity; the map is
/// unchanged on every error.
template <typename K, typename V, typename KeyStore, typename ValueStore>
void UnpackCounterMap(const RPC::RecursiveAttribute& tree, CounterMap<K, V, KeyStore, ValueStore>& map)
{
    std::tuple<std::vector<K>, std::vector<V>> columns;
    RPC::Unpack(tree, columns);
    map.assign(std::move(std::get<0>(columns)), std::move(std::get<1>(columns)));
}

} // namespace Detail

} // namespace Communication
} // namespace Korvanta

#endif
