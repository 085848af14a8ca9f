/*
 * Draws and times the three poses of a duel sniper: standing, walking and shooting. Each is built
 * by atDirSize and then begun by didStart, which sets the clock the drawing reads. Standing and
 * walking loop until something replaces them, while shooting reports its own end. That end comes
 * from the drawing side: drawSouth records that the frames have run out and the next update reads
 * it. Frames and their times come from the shared registry by name.
 */
#include "game/multiplayer/Behavior_Multiplayer_Standing_Sniper.h"

#include <vector>

#include "game/behaviors/SpriteAnimation.h"
#include "game/engine/Character.h"
#include "game/engine/FrameRegistry.h"
#include "game/engine/GameLogic.h"
#include "game/engine/MirroredSprites.h"
#include "game/support/SoundManager.h"

namespace qm {
namespace {

// The one style these poses have pictures for; for any other style the draw methods return before
// binding or drawing.
constexpr int32_t kStyleSniper = 2;

const SpriteAnimation kStanding{"tc_standing_sniper_beret", "tpf_standing_sniper_beret", 45};
const SpriteAnimation kWalking{"tc_walking_ak47_aiming", "tpf_walking_ak47_aiming", 15};
const SpriteAnimation kFiring{"tc_shooting_sniper_beret", "tpf_shooting_sniper_beret", 10};
const SpriteAnimation kFlash{"tc_hurt_shooting_light", "tpf_hurt_shooting_light", 1};

// The start of the three duel poses: the clock, and the hit area moved by the pose's offset.
void startPose(Behavior& pose, Character& character) {
    pose.setStartTime(GameLogic::getGameTime());
    // The move is relative, so starting a pose twice shifts the hit area twice when the offset is
    // not zero.
    if (const auto& target = character.mainTarget()) target->incrementPosBy(pose.dTargetPos().x, pose.dTargetPos().y);
}

template <class Pose>
std::shared_ptr<Pose> made(int32_t dir, float size) {
    // The new pose has its direction and size but no start time yet; didStart supplies that.
    auto pose = std::make_shared<Pose>();
    pose->initWithDirSize(dir, size);
    return pose;
}

}  // namespace

// ---- standing ---------------------------------------------------------------

std::shared_ptr<Behavior_Multiplayer_Standing_Sniper> Behavior_Multiplayer_Standing_Sniper::atDirSize(int32_t dir,
                                                                                                      float size) {
    return made<Behavior_Multiplayer_Standing_Sniper>(dir, size);
}

void Behavior_Multiplayer_Standing_Sniper::didStart(Character& character) { startPose(*this, character); }

void Behavior_Multiplayer_Standing_Sniper::drawSouth(Character& character) {
    if (character.style() != kStyleSniper) return;
    ImageManager::sharedImageManager().bind_standing_sniper_beret();
    const Point p = character.pos();
    kStanding.drawLooping(p.x, p.y, false, drawTimer(), character.size());
}

// ---- walking ----------------------------------------------------------------

std::shared_ptr<Behavior_Multiplayer_Walking_Sniper> Behavior_Multiplayer_Walking_Sniper::atDirSize(int32_t dir,
                                                                                                    float size) {
    return made<Behavior_Multiplayer_Walking_Sniper>(dir, size);
}

void Behavior_Multiplayer_Walking_Sniper::didStart(Character& character) { startPose(*this, character); }

int Behavior_Multiplayer_Walking_Sniper::eastFrameAt(double t) { return kWalking.loopingFrameAt(t); }

int Behavior_Multiplayer_Walking_Sniper::westFrameAt(double t) {
    // The same rule run over the frames from the last one backwards.
    const TimeTable& times = FrameRegistry::shared().timeTable(kWalking.times, kWalking.count);
    // The shorter of the frame count and the time table sets the length, so neither is read past
    // its end.
    const int n = std::min(kWalking.count, int(times.size()));
    // Entries beyond n are skipped before reversing, so that each frame keeps its own time. With
    // 17 entries and 15 frames, the copy starts 2 from the end and runs from entry 14 down to 0.
    std::vector<float> reversed(times.rbegin() + (int(times.size()) - n), times.rend());
    const int i = frameIndexLooping(reversed, n, t);
    // Turns a place in the reversed list back into a real frame: with 15 frames, place 0 is frame
    // 14 and place 14 is frame 0. A negative index means no frame and is passed on as -1.
    return i < 0 ? -1 : n - 1 - i;
}

void Behavior_Multiplayer_Walking_Sniper::drawEast(Character& character) {
    if (character.style() != kStyleSniper) return;
    ImageManager::sharedImageManager().bind_walking_ak47_aiming();
    const Point p = character.pos();
    kWalking.drawLooping(p.x, p.y, false, drawTimer(), character.size());
}

void Behavior_Multiplayer_Walking_Sniper::drawWest(Character& character) {
    if (character.style() != kStyleSniper) return;
    const int frame = westFrameAt(drawTimer());
    if (frame < 0) return;
    ImageManager::sharedImageManager().bind_walking_ak47_aiming();
    const FrameSequence& frames = FrameRegistry::shared().sequence(kWalking.frames, kWalking.count);
    // The index was worked out from the time table, so the frame list is checked separately: it
    // may be shorter or hold an empty entry.
    if (size_t(frame) >= frames.size() || !frames[size_t(frame)]) return;
    const Point p = character.pos();
    drawWithXSize(*frames[size_t(frame)], p.x, p.y, false, character.size());
}

// ---- shooting ---------------------------------------------------------------

std::shared_ptr<Behavior_Multiplayer_Shooting_Sniper> Behavior_Multiplayer_Shooting_Sniper::atDirSize(int32_t dir,
                                                                                                      float size) {
    return made<Behavior_Multiplayer_Shooting_Sniper>(dir, size);
}

void Behavior_Multiplayer_Shooting_Sniper::init() {
    Behavior::init();
    hasFinished = false;
    hasFinishedLight = false;
}

void Behavior_Multiplayer_Shooting_Sniper::didStart(Character& character) {
    // Cleared here as well as in init, so a pose object started again plays in full; a leftover
    // hasFinished would end it at its first update.
    hasFinished = false;
    hasFinishedLight = false;
    SoundManager::playSoundFileFormatInLoop("tiro_9_menor", "wav", false);
    startPose(*this, character);
}

bool Behavior_Multiplayer_Shooting_Sniper::applyToCharacterDtCurTime(Character&, double, double curTime) {
    // hasFinished is set only by drawSouth. A figure that is not drawn, or has another style, ends
    // by its duration alone.
    return hasElapsed(curTime) || hasFinished;
}

Point Behavior_Multiplayer_Shooting_Sniper::shotPosForCharacter(const Character& character) {
    const Point p = character.pos();
    const float s = character.size();
    // Scales with the figure: at position (1, 1) and size 2 the flash sits at (0.2, 0.5).
    return {p.x - 0.4f * s, p.y - 0.25f * s};
}

void Behavior_Multiplayer_Shooting_Sniper::drawSouth(Character& character) {
    if (character.style() != kStyleSniper) return;
    ImageManager& images = ImageManager::sharedImageManager();
    const Point p = character.pos();
    const float s = character.size();
    images.bind_shooting_sniper_beret();
    hasFinished = kFiring.drawOnce(p.x, p.y, false, drawTimer(), s);
    if (hasFinishedLight) return;
    // Once the flash time is over the flag stays set, and later frames of this shot skip the flash
    // until didStart clears it.
    if (!flashShowsAt(drawTimer())) {
        hasFinishedLight = true;
        return;
    }
    // The flash is on a different sheet from the firing frames, so this bind has to follow the
    // body's drawing.
    images.bind_hurt();
    const Point flash = shotPosForCharacter(character);
    kFlash.drawOnce(flash.x, flash.y, false, drawTimer(), s);
}

// The upper bound is excluded: at exactly one period the flash is already gone.
bool Behavior_Multiplayer_Shooting_Sniper::flashShowsAt(double t) { return t >= 0 && t < kFlash.period(); }

}  // namespace qm
