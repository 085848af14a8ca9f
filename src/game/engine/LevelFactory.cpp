/*
 * Turns a mission script's class name into a new level object, through a map of makers that the
 * four family tables fill while the factory is being constructed; a name without a usable maker
 * gives a practice level.
 */
#include "game/engine/LevelFactory.h"

#include "core/Log.h"
#include "core/SharedInstance.h"
#include "game/engine/Level.h"
#include "game/engine/PracticeLevel.h"

namespace qm {
namespace {

}  // namespace

LevelFactory::LevelFactory() {
    registerStoryLevels(*this);
    registerEventLevels(*this);
    registerDefenceLevels(*this);
    registerDuelLevels(*this);
}

LevelFactory& LevelFactory::shared() { return SharedInstance<LevelFactory>::get(); }

void LevelFactory::reset() { SharedInstance<LevelFactory>::reset(); }

void LevelFactory::registerLevel(const std::string& name, Maker maker) {
    // An empty maker is dropped here, so create can call whatever it finds in the map.
    if (!maker) return;
    if (makers_.count(name)) QM_LOG_WARN("missions: %s registered twice; the later one is used", name.c_str());
    makers_[name] = std::move(maker);
}

std::shared_ptr<Level> LevelFactory::create(const std::string& slot) const {
    auto standIn = standIns_.find(slot);
    const std::string& name = standIn != standIns_.end() ? standIn->second : slot;
    auto found = makers_.find(name);
    std::shared_ptr<Level> level;
    if (found != makers_.end()) level = found->second();
    if (!level) {
        Log::once("practice:" + name, LogLevel::Info, "missions: %s is not written yet; an empty practice level plays instead",
                  name.c_str());
        level = std::make_shared<PracticeLevel>();
    }
    level->setClassName(name);
    return level;
}

}  // namespace qm
