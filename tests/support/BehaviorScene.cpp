/*
 * Sets up a running game with one scene level so that single behaviors can be drawn and checked.
 * Tests choose the sheets, move the clock, build a character and draw a behavior; the recorded
 * strips are then matched to frames by their texture coordinates. The setup helpers clear the
 * recorded graphics calls when done, so their own drawing does not show up in a test.
 */
#include "support/BehaviorScene.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/RunLoop.h"
#include "game/behaviors/Behavior.h"
#include "game/engine/FrameRegistry.h"
#include "game/engine/GameLogic.h"
#include "game/engine/LevelManager.h"
#include "game/engine/Target.h"

namespace qm::test {

void BehaviorSceneTest::SetUp() {
    EngineTest::SetUp();
    level = std::make_shared<SceneLevel>();
    level->sheets = {"background.png"};
    GameLogic::setLevel(level);
    LevelManager::sharedLevelManager().setCurLevel(level);
    GameLogic::reloadTextures();
    GameLogic::startGame();
    // The display link's first frame only takes the time; taken now, the game
    // clock reads exactly the time advanced since the start.
    GameLogic::drawFrame();
    graphics->clearCalls();
}

void BehaviorSceneTest::useSheets(const std::vector<std::string>& stems) {
    level->sheets.clear();
    for (const auto& stem : stems) level->sheets.push_back(stem + ".png");
    GameLogic::reloadTextures();
    graphics->clearCalls();
}

// The clock only moves forward, in a single frame: from 2.0, asking for 3.5 advances 1.5, while
// asking for 1.0 still runs a frame but with a step of 0.
void BehaviorSceneTest::setGameTime(double t) {
    const double step = t - GameLogic::getGameTime();
    frames(1, step > 0 ? step : 0);
    graphics->clearCalls();
}

std::shared_ptr<Character> BehaviorSceneTest::person(int32_t style, Point pos, float size) {
    auto character = std::make_shared<Character>(size, Target::initWithRadiusAtPos(0.05f, pos), pos, BehaviorList{});
    character->setStyle(style);
    return character;
}

std::vector<GraphicsCall> BehaviorSceneTest::drawn(Behavior& behavior, Character& character) {
    graphics->clearCalls();
    behavior.draw(character);
    // The strips are copied out before the second clear, and the first clear makes sure they come
    // from this draw alone.
    auto strips = graphics->strips();
    graphics->clearCalls();
    return strips;
}

int BehaviorSceneTest::timesPlayed(const std::string& sound) const {
    return int(std::count_if(audio->effects().begin(), audio->effects().end(), [&](const auto& effect) {
        // Folder and extension are ignored, so "sounds/hit.wav" counts as "hit".
        return std::filesystem::path(effect.path).stem() == sound;
    }));
}

int BehaviorSceneTest::frameOf(const GraphicsCall& strip, const std::string& frames, int count) {
    const FrameSequence& sequence = FrameRegistry::shared().sequence(frames, count);
    for (size_t i = 0; i < sequence.size() && int(i) < count; ++i)
        if (strip.uv.size() == 8 && std::equal(strip.uv.begin(), strip.uv.end(), sequence[i]->begin())) return int(i);
    return -1;
}

bool BehaviorSceneTest::isFrame(const GraphicsCall& strip, const std::string& frameName) {
    const FrameRecord& frame = FrameRegistry::shared().frame(frameName);
    return strip.uv.size() == 8 && std::equal(strip.uv.begin(), strip.uv.end(), frame.begin());
}

// The absolute value keeps a mirrored strip's width positive: from 0.3 to 0.1 gives 0.2.
float BehaviorSceneTest::width(const GraphicsCall& strip) { return std::fabs(strip.xy[4] - strip.xy[0]); }

}  // namespace qm::test
