#ifndef KORVANTA_RPC_IDTABLE_H
#define KORVANTA_RPC_IDTABLE_H

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace Korvanta {
namespace RPC {

/// Values keyed by message identifier, for the requests of one connection that wait for their
/// reply. Open addressing in one array (linear probing, deletion by backward shift), so that
/// adding and taking an entry allocate nothing once the table has grown to the number of
/// requests outstanding at once. Identifiers are process-wide counters: consecutive ones fill
/// consecutive slots, nearly all in their home slot, so the table counts the entries that are not
/// and an erase shifts nothing while there are none (a window of requests is one long run of
/// used slots, which the backward shift would otherwise walk on every reply). Used by one thread
/// at a time.
template <class V>
class IdTable {
public:
    /// Adds `value` under `id` unless the identifier is taken; true when added (an identifier
    /// still taken after the counter has wrapped keeps its old entry). Throws only
    /// std::bad_alloc (the table is then unchanged).
    bool insert(unsigned id, V&& value)
    {
        if (2 * (size_ + 1) > slots_.size())
            grow();
        std::size_t i = home(id);
        for (; slots_[i].used; i = next(i))
            if (slots_[i].id == id)
                return false;
        slots_[i].id = id;
        slots_[i].value = std::move(value);
        slots_[i].used = true;
        ++size_;
        if (i != home(id))
            ++displaced_;
        return true;
    }

    /// Removes the entry of `id` into `out`; false (out unchanged) when there is none.
    /// Never throws where moving V does not.
    bool take(unsigned id, V& out)
    {
        if (size_ == 0)
            return false;
        std::size_t i = home(id);
        for (; slots_[i].used; i = next(i)) {
            if (slots_[i].id == id) {
                out = std::move(slots_[i].value);
                erase_at(i);
                return true;
            }
        }
        return false;
    }

    /// Moves every value out, in ascending identifier order (slot order is not: an entry may sit
    /// past its home, and a large identifier's home may come after a smaller one's), and leaves
    /// the table empty (its capacity stays). Throws only std::bad_alloc (the table is then
    /// unchanged).
    std::vector<V> take_all()
    {
        std::vector<std::size_t> used;
        used.reserve(size_);
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].used)
                used.push_back(i);
        std::sort(used.begin(), used.end(),
                  [this](std::size_t a, std::size_t b) { return slots_[a].id < slots_[b].id; });
        std::vector<V> all;
        all.reserve(size_);
        for (std::size_t i : used) {
            all.push_back(std::move(slots_[i].value));
            slots_[i].value = V();
            slots_[i].used = false;
        }
        size_ = 0;
        displaced_ = 0;
        return all;
    }

    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }

private:
    struct Slot {
        unsigned id = 0;
        bool used = false;
        V value{};
    };

    std::size_t home(unsigned id) const noexcept { return id & (slots_.size() - 1); }
    std::size_t next(std::size_t i) const noexcept { return (i + 1) & (slots_.size() - 1); }

    // Empties slot i and moves later entries of its probe run back, so that no lookup meets a
    // hole before its entry. Only a displaced entry can move, so the walk ends once none is left.
    void erase_at(std::size_t i)
    {
        if (i != home(slots_[i].id))
            --displaced_;
        for (std::size_t j = next(i); displaced_ > 0; j = next(j)) {
            if (!slots_[j].used)
                break;
            std::size_t const want = home(slots_[j].id);
            // The entry at j may fill the hole at i when its home does not lie in (i, j].
            bool const movable = i <= j ? (want <= i || want > j) : (want <= i && want > j);
            if (movable) {
                slots_[i].id = slots_[j].id;
                slots_[i].value = std::move(slots_[j].value);
                if (want == i)
                    --displaced_;
                i = j;
            }
        }
        slots_[i].value = V();
        slots_[i].used = false;
        --size_;
    }

    void grow()
    {
        std::vector<Slot> old(slots_.empty() ? 16 : 2 * slots_.size());
        old.swap(slots_);
        size_ = 0;
        displaced_ = 0;
        for (Slot& slot : old)
            if (slot.used)
                insert(slot.id, std::move(slot.value));
    }

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
    std::size_t displaced_ = 0; ///< used slots that are not their entry's home
};

} // namespace RPC
} // namespace Korvanta

#endif
