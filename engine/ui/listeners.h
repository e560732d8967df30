// Run-time listeners of a UI element. A listener may belong to a component: it is dropped
// once that component is removed, so a removed behaviour is never called back.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace vorgo {

template <class... Args>
class Listeners {
public:
    using Fn = std::function<void(Args...)>;

    void add(Fn fn, const Component* owner = nullptr) {
        if (!fn) return;
        Entry e{std::move(fn), {}, owner != nullptr};
        if (owner) e.owner = ComponentRef<Component>(const_cast<Component*>(owner));
        list_.push_back(std::move(e));
    }
    void clear() { list_.clear(); }
    bool empty() const { return list_.empty(); }
    size_t size() const { return list_.size(); }

    // In the order added. Runs a snapshot: listeners added or cleared meanwhile take
    // effect on the next call.
    void call(Args... args) {
        std::erase_if(list_, [](const Entry& e) { return e.owned && !e.owner.get(); });
        std::vector<Entry> snapshot = list_;
        for (auto& e : snapshot) {
            if (e.owned && !e.owner.get()) continue;
            e.fn(args...);
        }
    }

private:
    struct Entry {
        Fn fn;
        ComponentRef<Component> owner;
        bool owned = false;
    };
    std::vector<Entry> list_;
};

} // namespace vorgo
