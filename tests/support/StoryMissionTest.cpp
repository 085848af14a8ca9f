/*
 * Plays a story mission through the game's global logic, with the level manager choosing the
 * mission and the fixture stepping frames and placing shots. A mission has to be loaded before any
 * of the shooting helpers is used, as they act on the current level.
 */
#include "support/StoryMissionTest.h"

#include "game/engine/LevelManager.h"
#include "game/records/Chapter.h"
#include "libs/analytics/GameAnalytics.h"

namespace qm::test {

void StoryMissionTest::SetUp() {
    EngineTest::SetUp();
    GameAnalytics::setListener([this](const std::string& name, const Value&) { events.push_back(name); });
}

void StoryMissionTest::TearDown() {
    // The listener captures this fixture and must go before it does.
    GameAnalytics::setListener(nullptr);
    EngineTest::TearDown();
}

void StoryMissionTest::load(int chapter, int mission) {
    LevelManager& manager = LevelManager::sharedLevelManager();
    manager.goChapter(chapter);
    // Mission 1 comes with entering the chapter; any other has to be selected and loaded on top.
    if (mission != 1) {
        manager.setLevel(mission);
        GameLogic::carregaFaseDoMundoReloadTextures(mission, chapter, true);
    }
    GameLogic::startGame();
}

void StoryMissionTest::setStars(int stars) {
    if (auto chapter = LevelManager::sharedLevelManager().curChapter()) chapter->setNStars(stars);
}

// Stops at the first frame past the given time, so the game clock has to be running.
void StoryMissionTest::playUntil(double seconds) {
    while (GameLogic::getGameTime() <= seconds) frames(1);
}

void StoryMissionTest::shoot(const std::shared_ptr<Character>& person) {
    auto level = GameLogic::getLevel();
    // The hit centre is asked for at the moment of the shot, so a person who has moved is still
    // hit.
    level->checkForDeath(level->killCirclePosForCharacter(person));
}

void StoryMissionTest::shootAt(Point p) { GameLogic::getLevel()->checkForDeath(p); }

}  // namespace qm::test
