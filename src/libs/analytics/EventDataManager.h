#pragma once
#include <mutex>
#include <string>

#include "core/Value.h"

namespace qm {

// Counts level attempts and near misses and keeps the highest level reached,
// for the standard level events; also plain counters and flags by key. One
// dictionary in the user defaults, written back after every change.
class EventDataManager {
public:
    static constexpr const char* kDefaultsKey = "GameAnalytics_eventDataDictionary";

    static EventDataManager& sharedInstance();
    static void resetShared();  // tests

    EventDataManager();  // then recoverPersistedInformation
    void recoverPersistedInformation();
    void save();

    // The forms without a world use world 0.
    void startLevel(int level) { startLevelOfWorld(level, 0); }
    void startLevelOfWorld(int level, int world);
    int numberOfAttemptsAtLevel(int level) const { return numberOfAttemptsAtLevelOfWorld(level, 0); }
    int numberOfAttemptsAtLevelOfWorld(int level, int world) const;
    void nearMissLevel(int level) { nearMissLevelOfWorld(level, 0); }
    void nearMissLevelOfWorld(int level, int world);
    int numberOfNearMissAtLevel(int level) const { return numberOfNearMissAtLevelOfWorld(level, 0); }
    int numberOfNearMissAtLevelOfWorld(int level, int world) const;
    void wonLevel(int level) { wonLevelOfWorld(level, 0); }
    void wonLevelOfWorld(int level, int world);
    int maxUnlockedLevel() const;
    int maxUnlockedWorld() const;

    void incrementCounterForKey(const std::string& key);
    int getCounterValueForKey(const std::string& key) const;
    void setFlagForKey(const std::string& key);
    bool flagForKey(const std::string& key) const;

    static std::string attemptsKeyForLevelOfWorld(int level, int world);
    static std::string nearMissKeyForLevelOfWorld(int level, int world);
    static std::string maxUnlockedLevelKey() { return "maxUnlockedLevel"; }
    static std::string maxUnlockedWorldKey() { return "maxUnlockedWorld"; }

private:
    int integerAt(const std::string& key) const;
    void add(const std::string& key, int delta);
    void saveLocked();

    mutable std::mutex mutex_;
    Value eventDataDictionary_ = Value::dictionary();
};

}  // namespace qm
