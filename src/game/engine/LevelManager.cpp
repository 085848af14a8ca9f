#include "game/engine/LevelManager.h"

#include "game/engine/Level.h"

namespace qm {
namespace {

std::unique_ptr<LevelManager>& instance() {
    static std::unique_ptr<LevelManager> manager;
    return manager;
}

}  // namespace

LevelManager& LevelManager::sharedLevelManager() {
    if (!instance()) instance() = std::make_unique<LevelManager>();
    return *instance();
}

void LevelManager::reset() { instance().reset(); }

}  // namespace qm
