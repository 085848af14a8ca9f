#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "core/RunLoop.h"

namespace qm {

// A list of listeners that each call made on it reaches, later, on the main
// run loop. Listeners are not owned: one that is gone by then is skipped.
template <class Listener>
class MulticastDelegate {
public:
    void add(const std::shared_ptr<Listener>& listener) {
        if (!listener || contains(listener.get())) return;
        listeners_.push_back(listener);
    }
    void remove(const Listener* listener) {
        std::erase_if(listeners_, [&](const auto& weak) {
            auto held = weak.lock();
            return !held || held.get() == listener;
        });
    }
    bool contains(const Listener* listener) const {
        return std::any_of(listeners_.begin(), listeners_.end(),
                           [&](const auto& weak) { return weak.lock().get() == listener; });
    }
    size_t size() const { return listeners_.size(); }

    // Posts the call once for every listener registered now.
    void forEach(const std::function<void(Listener&)>& call) const {
        for (const auto& weak : listeners_)
            RunLoop::main().post([weak, call] {
                if (auto listener = weak.lock()) call(*listener);
            });
    }

private:
    std::vector<std::weak_ptr<Listener>> listeners_;
};

}  // namespace qm
