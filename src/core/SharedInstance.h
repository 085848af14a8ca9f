#pragma once
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

namespace qm {

// The one process-wide instance of T behind a class's own accessor
// (`RecordsManager::sharedRecordsManager()` calls `SharedInstance<RecordsManager>::get()`):
// made on first use, dropped by reset() so that each test starts afresh.
// A few services are reached from worker threads, so access is locked; the lock
// is recursive because some services reach themselves while they are set up.
// A class with a private constructor names `friend class SharedInstance<T>`.
// The instance is held shared, so screens (which hand themselves out by
// shared_from_this) can live here too and outlast a reset while in use.
// kKeptAtExit leaves the instance alive when the process ends, for services
// whose destructor reaches others that may be gone by then.
template <class T, bool kKeptAtExit = false>
class SharedInstance {
public:
    static T& get() {
        return get([] { return std::unique_ptr<T>(new T()); });
    }

    // `make` builds the instance the first time; `afterCreate`, when given, runs
    // once the instance is in place, so it may already reach the accessor.
    template <class Make, class AfterCreate = std::nullptr_t>
    static T& get(Make make, AfterCreate afterCreate = nullptr) {
        return *pointer(std::move(make), std::move(afterCreate));
    }

    // The same, as the shared pointer that owns it (screens hand themselves out).
    template <class Make, class AfterCreate = std::nullptr_t>
    static std::shared_ptr<T> pointer(Make make, AfterCreate afterCreate = nullptr) {
        std::lock_guard lock(mutex());
        auto& s = slot();
        if (!s) {
            s = make();
            if constexpr (!std::is_same_v<AfterCreate, std::nullptr_t>) afterCreate(*s);
        }
        return s;
    }

    // The instance when one was made; never makes one.
    static T* existing() {
        std::lock_guard lock(mutex());
        return slot().get();
    }
    // The same, as the shared owner (null when none was made).
    static std::shared_ptr<T> existingShared() {
        std::lock_guard lock(mutex());
        return slot();
    }

    // Tests: the next get() makes a new instance. The old one is destroyed
    // outside the lock, so its destructor may reach other services (or this one).
    static void reset() {
        std::shared_ptr<T> old;
        {
            std::lock_guard lock(mutex());
            old = std::move(slot());
        }
    }

private:
    static std::shared_ptr<T>& slot() {
        if constexpr (kKeptAtExit) {
            static auto* instance = new std::shared_ptr<T>();
            return *instance;
        } else {
            static std::shared_ptr<T> instance;
            return instance;
        }
    }
    static std::recursive_mutex& mutex() {
        static std::recursive_mutex m;
        return m;
    }
};

}  // namespace qm
