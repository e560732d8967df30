// Slots addressed by (index, generation). Erasing bumps the generation, so an old
// handle to a reused slot reads as gone instead of reaching the new occupant.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace vorgo {

template <class T>
class HandlePool {
public:
    struct Key {
        std::uint32_t index = 0;
        std::uint32_t generation = 0;  // 0 never names a live slot
    };

    Key insert(T value) {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        Slot& s = slots_[index];
        s.value.emplace(std::move(value));
        return {index, s.generation};
    }

    T* get(std::uint32_t index, std::uint32_t generation) {
        if (index >= slots_.size() || generation == 0) return nullptr;
        Slot& s = slots_[index];
        return (s.generation == generation && s.value) ? &*s.value : nullptr;
    }
    const T* get(std::uint32_t index, std::uint32_t generation) const {
        return const_cast<HandlePool*>(this)->get(index, generation);
    }

    bool erase(std::uint32_t index, std::uint32_t generation) {
        if (!get(index, generation)) return false;
        Slot& s = slots_[index];
        s.value.reset();
        if (++s.generation == 0) s.generation = 1;
        free_.push_back(index);
        return true;
    }

    std::size_t size() const { return slots_.size() - free_.size(); }

private:
    struct Slot {
        std::optional<T> value;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

} // namespace vorgo
