#include "core/NotificationCenter.h"
#include "core/SharedInstance.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace qm {

struct NotificationCenter::Impl {
    struct Observer {
        ObserverId id;
        const void* owner;
        std::string name;
        const void* object;
        Handler handler;
        std::atomic<bool> active{true};  // cleared on removal; a post in progress checks it
    };

    std::mutex mutex;
    std::vector<std::shared_ptr<Observer>> observers;  // in the order they were added
    ObserverId nextId = 1;

    template <class Pred>
    void removeIf(Pred pred) {
        std::vector<std::shared_ptr<Observer>> removed;  // handlers die outside the lock
        std::lock_guard lock(mutex);
        auto it = std::stable_partition(observers.begin(), observers.end(),
                                        [&](const auto& o) { return !pred(*o); });
        for (auto r = it; r != observers.end(); ++r) {
            (*r)->active = false;
            removed.push_back(std::move(*r));
        }
        observers.erase(it, observers.end());
    }
};

NotificationCenter::NotificationCenter() : impl_(std::make_unique<Impl>()) {}
NotificationCenter::~NotificationCenter() = default;

// Kept at exit: screens the application keeps to the end stop observing in their destructors,
// which run among the process's statics.
NotificationCenter& NotificationCenter::defaultCenter() {
    return SharedInstance<NotificationCenter, true>::get([] { return std::make_unique<NotificationCenter>(); });
}

void NotificationCenter::resetDefault() {
    // The centre stays in place (callers may hold a reference); its observers go.
    defaultCenter().impl_->removeIf([](const Impl::Observer&) { return true; });
}

NotificationCenter::ObserverId NotificationCenter::addObserver(const void* owner, std::string name, Handler handler,
                                                               const void* object) {
    auto observer = std::make_shared<Impl::Observer>();
    observer->owner = owner;
    observer->name = std::move(name);
    observer->object = object;
    observer->handler = std::move(handler);
    std::lock_guard lock(impl_->mutex);
    observer->id = impl_->nextId++;
    impl_->observers.push_back(std::move(observer));
    return impl_->nextId - 1;
}

void NotificationCenter::removeObserver(ObserverId id) {
    impl_->removeIf([id](const Impl::Observer& o) { return o.id == id; });
}

void NotificationCenter::removeObserver(const void* owner) {
    impl_->removeIf([owner](const Impl::Observer& o) { return o.owner == owner; });
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
    impl_->removeIf([&](const Impl::Observer& o) { return o.owner == owner && o.name == name; });
}

void NotificationCenter::post(const std::string& name, const void* object, Value userInfo) {
    // Deliver to the observers present when the post began; no lock is held while a
    // handler runs, so handlers may add, remove and post freely.
    std::vector<std::shared_ptr<Impl::Observer>> targets;
    {
        std::lock_guard lock(impl_->mutex);
        for (const auto& o : impl_->observers)
            if (o->name == name && (!o->object || o->object == object)) targets.push_back(o);
    }
    if (targets.empty()) return;
    Notification notification{name, object, std::move(userInfo)};
    for (const auto& o : targets)
        if (o->active) o->handler(notification);
}

}  // namespace qm
