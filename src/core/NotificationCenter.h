#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/Value.h"

namespace qm {

struct Notification {
    std::string name;
    const void* object = nullptr;
    Value userInfo;
};

// Named notifications with an object and user info, delivered synchronously
// on the posting thread (the main thread in the game).
class NotificationCenter {
public:
    using ObserverId = uint64_t;
    using Handler = std::function<void(const Notification&)>;

    NotificationCenter();
    ~NotificationCenter();
    static NotificationCenter& defaultCenter();
    static void resetDefault();

    // owner groups observers for removeObserver(owner); object, when set, filters by sender.
    ObserverId addObserver(const void* owner, std::string name, Handler handler, const void* object = nullptr);
    void removeObserver(ObserverId id);
    void removeObserver(const void* owner);  // every observer of that owner
    void removeObserver(const void* owner, const std::string& name);
    // Observers removed during delivery are not called afterwards, even in the same post.
    void post(const std::string& name, const void* object = nullptr, Value userInfo = {});

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qm
