#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/SharedInstance.h"

namespace qm {

class Level;

// Mission scripts by class name, as the mission table names them. Each family
// registers its scripts in its own folder (story, events, defence, duel), so a
// new script is one line in its family's table. A name no family has yet makes
// an empty practice level (logged once per name).
class LevelFactory {
public:
    using Maker = std::function<std::shared_ptr<Level>()>;

    static LevelFactory& shared();
    static void reset();  // tests: the families' tables again, nothing added by hand

    template <class Script>
    void registerLevel(const std::string& name) {
        registerLevel(name, [] { return std::make_shared<Script>(); });
    }
    void registerLevel(const std::string& name, Maker maker);
    bool hasLevel(const std::string& name) const { return makers_.count(name) != 0; }
    // A new script of that class, named after it.
    std::shared_ptr<Level> create(const std::string& name) const;
    // Tests: wherever `slot` is asked for, the script registered as `script`
    // plays in its place, under its own name.
    void standIn(const std::string& slot, const std::string& script) { standIns_[slot] = script; }

private:
    template <class, bool> friend class SharedInstance;
    LevelFactory();
    std::map<std::string, Maker> makers_;
    std::map<std::string, std::string> standIns_;
};

// The families' tables (each in its own folder).
void registerStoryLevels(LevelFactory& factory);
void registerEventLevels(LevelFactory& factory);
void registerDefenceLevels(LevelFactory& factory);
void registerDuelLevels(LevelFactory& factory);

}  // namespace qm
