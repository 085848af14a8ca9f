#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/engine/Character.h"
#include "game/engine/Level.h"
#include "platform/headless/RecordingGraphics.h"
#include "support/EngineTest.h"

namespace qm::test {

// A mission scene for behaviours: its texture list holds the sheets a test
// names, so every bind shows in the recorded strips by file name.
class SceneLevel : public Level {
public:
    std::vector<std::string> sheets;
    std::vector<std::string> texturesArray() const override { return sheets; }
};

// A character that reports another kind (2 is an egg).
class KindCharacter : public Character {
public:
    explicit KindCharacter(int32_t kind) : kind_(kind) {}
    int32_t characterType() const override { return kind_; }

private:
    int32_t kind_;
};

// The mission engine running an empty scene on the recording backend, with the
// game clock under the test's control: behaviours are stepped and drawn by hand
// or by whole frames, and what they drew is read back from the strips.
class BehaviorSceneTest : public EngineTest {
protected:
    void SetUp() override;

    // Loads these sheets (file stems) as the mission's textures; the running
    // mission stays as it is.
    void useSheets(const std::vector<std::string>& stems);
    // Runs one frame that takes the game clock to t (never backwards).
    void setGameTime(double t);
    // A person of this style at pos, size wide, with a round hit area of radius 0.05.
    std::shared_ptr<Character> person(int32_t style, Point pos = {}, float size = 0.3f);
    // The strips one draw of the behaviour made for the character.
    std::vector<GraphicsCall> drawn(Behavior& behavior, Character& character);

    // How many times a sound (its file stem, "alerta") has been played.
    int timesPlayed(const std::string& sound) const;

    // Which frame (from 0) of an animation a strip shows; -1 when none.
    static int frameOf(const GraphicsCall& strip, const std::string& frames, int count);
    static bool isFrame(const GraphicsCall& strip, const std::string& frameName);
    // The quad is drawn right to left.
    static bool mirrored(const GraphicsCall& strip) { return strip.xy.size() == 8 && strip.xy[0] > strip.xy[4]; }
    // The centre and width of a strip's quad.
    static float centreX(const GraphicsCall& strip) { return (strip.xy[0] + strip.xy[4]) / 2; }
    static float width(const GraphicsCall& strip);

    std::shared_ptr<SceneLevel> level;
};

}  // namespace qm::test
