#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/engine/Character.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Level.h"
#include "support/EngineTest.h"

namespace qm::test {

// A story mission played on the recording backend: loaded from the mission
// table, started, stepped frame by frame and shot at its people's hit centres.
// It remembers the analytics events sent and the sounds played.
class StoryMissionTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads mission `mission` of `chapter` as the table gives it and starts it.
    template <class Script>
    std::shared_ptr<Script> play(int chapter, int mission) {
        load(chapter, mission);
        return std::dynamic_pointer_cast<Script>(GameLogic::getLevel());
    }
    void load(int chapter, int mission);
    // The current chapter gets `stars` stars (achievements need one).
    void setStars(int stars);
    // Frames until the game clock has passed `seconds`.
    void playUntil(double seconds);
    // A shot landing on the person's hit centre, or on a point of the scene.
    void shoot(const std::shared_ptr<Character>& person);
    void shootAt(Point p);

    std::vector<std::string> events;  // analytics events by name, in order
};

}  // namespace qm::test
