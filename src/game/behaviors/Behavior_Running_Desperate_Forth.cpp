/*
 * Looks up, by the character's style, how a panic run is drawn and how fast it goes. One table row
 * gives the sheet, frames, offset, mirroring and tilt, and drawCharacterDir binds that sheet
 * before drawing the row's frames at the character's position. Speed is decided apart from the
 * table by two lists of styles, so a new style may need an entry in both places.
 */
#include "game/behaviors/Behavior_Running_Desperate_Forth.h"

#include <array>
#include <vector>

#include "game/behaviors/SpriteAnimation.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"

namespace qm {
namespace {

const SpriteAnimation kRunning{"tc_running_desperate", "tpf_running_desperate", 27};
const SpriteAnimation kRunningGrinch{"tc_running_desperate", "tpf_running_desperate", 26};
// Used only for its period, the length of the slow start.
const SpriteAnimation kStartingOff{"tc_running_desperate", "tpf_running_desperate", 10};
const SpriteAnimation kPresident{"tc_desperate_president", "tpf_desperate_president", 15};
const SpriteAnimation kCar{"tc_car_01", "", 1};
const SpriteAnimation kEtMain{"tc_et_friend", "tpf_et_friend", 5};
const SpriteAnimation kEtFriend{"tc_et_friend_01", "", 1};
const SpriteAnimation kRobber{"tc_running_robber", "tpf_running_robber", 8};

// West flips the picture when the run goes west; Never draws it the same way in both directions.
enum class Mirror { West, Never };

// How one group of styles runs: the sheet, the frames (played once up to loopStart, then
// looping from there), the drawing offset, the mirroring and whether the picture is tilted.
struct RunSprite {
    std::vector<int32_t> styles;
    SheetBinder sheet;
    // Points at one of the animations above, which the row does not own.
    const SpriteAnimation* frames;
    // A value of 1 makes all the frames loop, with nothing played once beforehand.
    int loopStart;
    // Added to the position as it is, neither scaled with the size nor mirrored.
    Point offset;
    Mirror mirror;
    bool tilted;
};

using IM = ImageManager;
// The count in the type has to grow with the table, as an extra row does not compile otherwise.
const std::array<RunSprite, 23> kSprites{{
    {{0, 53}, &IM::bind_running_desperate, &kRunning, 16, {}, Mirror::West, false},
    {{2}, &IM::bind_running_desperate_beret, &kRunning, 16, {}, Mirror::West, false},
    {{6}, &IM::bind_running_desperate_country, &kRunning, 16, {}, Mirror::West, false},
    {{7}, &IM::bind_running_desperate_police, &kRunning, 16, {}, Mirror::West, false},
    {{8}, &IM::bind_running_desperate_bone, &kRunning, 16, {}, Mirror::West, false},
    {{9}, &IM::bind_running_desperate_capacete, &kRunning, 16, {}, Mirror::West, false},
    {{13}, &IM::bind_running_desperate_sunglasses, &kRunning, 16, {}, Mirror::West, false},
    {{14}, &IM::bind_running_desperate_woman, &kRunning, 16, {}, Mirror::West, false},
    {{15}, &IM::bind_bomberman_running, &kRunning, 16, {}, Mirror::West, false},
    {{18}, &IM::bind_running_desperate_kaldo, &kRunning, 16, {0, -0.01f}, Mirror::West, false},
    {{19}, &IM::bind_running_desperate_kaldo_woman, &kRunning, 16, {0, -0.01f}, Mirror::West, false},
    {{20}, &IM::bind_running_desperate_brevan, &kRunning, 16, {}, Mirror::West, false},
    {{21}, &IM::bind_desperate_president, &kPresident, 10, {}, Mirror::Never, false},
    {{22}, &IM::bind_dying_driver, &kCar, 1, {}, Mirror::Never, false},
    {{26}, &IM::bind_CAR_dying, &kCar, 1, {}, Mirror::Never, false},
    {{28}, &IM::bind_et_main, &kEtMain, 1, {0.05f, 0}, Mirror::Never, true},
    {{29}, &IM::bind_et_friend, &kEtFriend, 1, {0.05f, 0}, Mirror::Never, true},
    {{37}, &IM::bind_running_grinch, &kRunningGrinch, 16, {}, Mirror::West, false},
    {{38}, &IM::bind_running_giftRobber, &kRobber, 1, {}, Mirror::West, false},
    {{42}, &IM::bind_running_easterRobber, &kRobber, 1, {-0.05f, 0}, Mirror::West, false},
    {{43}, &IM::bind_running_coelhoFake, &kRunning, 16, {}, Mirror::West, false},
    {{54}, &IM::bind_running_desperate_uncleSam, &kRunning, 16, {-0.02f, 0.04f}, Mirror::West, false},
    {{57}, &IM::bind_running_desperate_tambor, &kRunning, 16, {-0.02f, 0.02f}, Mirror::West, false},
}};
// Every other style runs on the plain frames with whatever sheet is bound.
const RunSprite kOtherStyle{{}, nullptr, &kRunning, 16, {}, Mirror::West, false};

const RunSprite& spriteFor(int32_t style) {
    const RunSprite* row = rowForStyle(std::span<const RunSprite>(kSprites), style);
    return row ? *row : kOtherStyle;
}

// The cars and the president flee at three times the speed from the start; these and the
// visitors from space and the robbers never start slowly.
bool isFastStyle(int32_t style) { return style == 21 || style == 22; }
bool startsAtFullSpeed(int32_t style) {
    for (int32_t s : {21, 22, 26, 28, 29, 38, 42})
        if (s == style) return true;
    return false;
}
constexpr float kTilt = 5;  // degrees, counter-clockwise about the scene origin

}  // namespace

double Behavior_Running_Desperate_Forth::runSpeed(const Character& character) const {
    const int32_t style = character.style();
    // Has to come before the full-speed test, whose list holds these styles too. With a path speed
    // of 0.2, style 21 runs at 0.6 and style 38 at 0.2, while style 0 begins at 0.04.
    if (isFastStyle(style)) return 3.0 * path_.speed;
    if (startsAtFullSpeed(style)) return path_.speed;
    return path_.speedWithSlowStart(drawTimer(), kStartingOff.period(), 0.2);
}

void Behavior_Running_Desperate_Forth::bind(const Character& character) { bindSheet(spriteFor(character.style()).sheet); }

void Behavior_Running_Desperate_Forth::drawCharacterDir(Character& character, int32_t) {
    bind(character);
    const RunSprite& sprite = spriteFor(character.style());
    const Point p = character.pos();
    const bool flip = sprite.mirror == Mirror::West && dir_ == West;
    // Null both for untilted rows and when there is no graphics object; the picture is then drawn
    // without the tilt, and push and pop stay paired because both test g.
    Graphics* g = sprite.tilted ? Platform::shared().graphics.get() : nullptr;
    if (g) {
        g->pushMatrix();
        // Turning about the origin also moves the picture: a point at (1, 0) lands near (0.996,
        // 0.087).
        g->rotate(kTilt, 0, 0, 1);
    }
    sprite.frames->drawCompound(p.x + sprite.offset.x, p.y + sprite.offset.y, flip, sprite.loopStart, drawTimer(),
                                character.size());
    if (g) g->popMatrix();
}

}  // namespace qm
