/*
 * Keeps the player's attempts, near misses, furthest level, counters and flags in one dictionary
 * mirrored to the user defaults. The constructor loads it, and each change updates it and writes
 * the whole dictionary back while holding mutex_. Named counters and flags share the key space
 * with the level records, so their keys must not collide.
 */
#include "libs/analytics/EventDataManager.h"

#include <cstdio>
#include <memory>

#include "core/SharedInstance.h"
#include "core/UserDefaults.h"

namespace qm {
namespace {

// Takes world before level, the reverse of the public methods: level 3 of world 1 gives
// "attemptsWorld01_Level03".
std::string levelKey(const char* format, int world, int level) {
    char key[64];
    std::snprintf(key, sizeof key, format, world, level);
    return key;
}

}  // namespace

EventDataManager& EventDataManager::sharedInstance() {
    return SharedInstance<EventDataManager>::get([] { return std::make_unique<EventDataManager>(); });
}

void EventDataManager::resetShared() {
    SharedInstance<EventDataManager>::reset();
}

EventDataManager::EventDataManager() { recoverPersistedInformation(); }

void EventDataManager::recoverPersistedInformation() {
    Value stored = UserDefaults::standard().objectForKey(kDefaultsKey);
    std::lock_guard lock(mutex_);
    // A missing or mistyped stored value starts an empty record.
    eventDataDictionary_ = stored.isDictionary() ? stored : Value::dictionary();
}

void EventDataManager::save() {
    std::lock_guard lock(mutex_);
    saveLocked();
}

// The caller must already hold mutex_; save() is the variant that takes it.
void EventDataManager::saveLocked() { UserDefaults::standard().setObject(kDefaultsKey, eventDataDictionary_); }

std::string EventDataManager::attemptsKeyForLevelOfWorld(int level, int world) {
    return levelKey("attemptsWorld%02d_Level%02d", world, level);
}

std::string EventDataManager::nearMissKeyForLevelOfWorld(int level, int world) {
    return levelKey("nearMissWorld%02d_Level%02d", world, level);
}

int EventDataManager::integerAt(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return int(eventDataDictionary_[key].asInt());
}

void EventDataManager::add(const std::string& key, int delta) {
    std::lock_guard lock(mutex_);
    // Reading, adding and saving happen under one lock, so simultaneous increments are not lost.
    eventDataDictionary_.set(key, int(eventDataDictionary_[key].asInt()) + delta);
    saveLocked();
}

void EventDataManager::startLevelOfWorld(int level, int world) { add(attemptsKeyForLevelOfWorld(level, world), 1); }

int EventDataManager::numberOfAttemptsAtLevelOfWorld(int level, int world) const {
    return integerAt(attemptsKeyForLevelOfWorld(level, world));
}

void EventDataManager::nearMissLevelOfWorld(int level, int world) { add(nearMissKeyForLevelOfWorld(level, world), 1); }

int EventDataManager::numberOfNearMissAtLevelOfWorld(int level, int world) const {
    return integerAt(nearMissKeyForLevelOfWorld(level, world));
}

void EventDataManager::wonLevelOfWorld(int level, int world) {
    std::lock_guard lock(mutex_);
    int maxLevel = int(eventDataDictionary_[maxUnlockedLevelKey()].asInt());
    int maxWorld = int(eventDataDictionary_[maxUnlockedWorldKey()].asInt());
    // World outranks level: from world 1 level 20, winning world 2 level 1 records 2 and 1,
    // lowering the stored level.
    if (maxWorld < world) {
        eventDataDictionary_.set(maxUnlockedLevelKey(), level);
        eventDataDictionary_.set(maxUnlockedWorldKey(), world);
    } else if (world == maxWorld && maxLevel < level) {
        eventDataDictionary_.set(maxUnlockedLevelKey(), level);
    } else {
        // A replay at or below the record changes nothing and skips the write.
        return;
    }
    saveLocked();
}

// Level and world are read under separate locks, so a win on another thread between the two calls
// can give a mixed pair.
int EventDataManager::maxUnlockedLevel() const { return integerAt(maxUnlockedLevelKey()); }

int EventDataManager::maxUnlockedWorld() const { return integerAt(maxUnlockedWorldKey()); }

void EventDataManager::incrementCounterForKey(const std::string& key) { add(key, 1); }

int EventDataManager::getCounterValueForKey(const std::string& key) const { return integerAt(key); }

void EventDataManager::setFlagForKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    // Replaces whatever the key held, including a counter's number.
    eventDataDictionary_.set(key, true);
    saveLocked();
}

bool EventDataManager::flagForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return eventDataDictionary_[key].asBool();
}

}  // namespace qm
