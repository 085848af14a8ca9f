/*
 * Fires shots at a steady cadence on the drawing clock and kills the victim once enough have been
 * counted. Each step before the time is up calls shoot(), which counts shots, switches the light
 * on and off through drawShot and passes on to killVictim(). Drawing picks the sheet and animation
 * from the shooter's style. The behaviour ends when its time has elapsed, not when the victim
 * dies.
 */
#include "game/behaviors/Behavior_Shooting.h"

#include <array>

#include "game/behaviors/Behavior_Death.h"
#include "game/behaviors/SpriteAnimation.h"
#include "game/engine/Character.h"
#include "game/support/SoundManager.h"

namespace qm {
namespace {

constexpr double kCadence = 0.65;
// A victim of this style is shot at a cadence nine tenths as long, and hears one more report.
constexpr int32_t kStyleQuickVictim = 23;
constexpr int32_t kStyleKneelingVictim = 17;
constexpr double kLightTime = 0.05;
constexpr int32_t kStylePsicose = 16;
constexpr int32_t kStyleOsmarkKiller = 24;

const SpriteAnimation kShooting{"tc_shooting", "tpf_shooting", 26};
const SpriteAnimation kKilling{"tc_killing_psicose", "tpf_killing_psicose", 48};
const SpriteAnimation kOsmarkKiller{"tc_shooting_osmark_killer", "tpf_shooting_osmark_killer", 26};
const SpriteAnimation kShotLight{"tc_hurt_shooting_light", "", 1};

const std::array<StyleSheet, 9> kSheets{{
    {0, &ImageManager::bind_shooting},
    {2, &ImageManager::bind_shooting_beret},
    {3, &ImageManager::bind_shooting_biker},
    {5, &ImageManager::bind_shooting_cap},
    {6, &ImageManager::bind_shooting_country},
    {7, &ImageManager::bind_shooting_police},
    {13, &ImageManager::bind_shooting_sunglasses},
    {16, &ImageManager::bind_shooting_psicose},
    {24, &ImageManager::bind_shooting_osmark_killer},
}};

void playRevolver() { SoundManager::playSoundFileFormatInLoop("revolver", "wav", false); }

}  // namespace

std::shared_ptr<Behavior_Shooting> Behavior_Shooting::atDirSizeVictimNShotsToKill(int32_t dir, float size,
                                                                                  std::shared_ptr<Character> victim,
                                                                                  int32_t nShotsToKill) {
    auto made = std::make_shared<Behavior_Shooting>();
    made->initWithDirSizeVictimNShotsToKill(dir, size, std::move(victim), nShotsToKill);
    return made;
}

void Behavior_Shooting::initWithDirSizeVictimNShotsToKill(int32_t dir, float size, std::shared_ptr<Character> who,
                                                          int32_t shots) {
    initWithDirSize(dir, size);
    victim = std::move(who);
    nShotsToKill = shots;
    nShots = 0;
    drawShot = false;
}

// No victim counts as style 0, which gives the ordinary cadence.
int32_t Behavior_Shooting::victimStyle() const { return victim ? victim->style() : 0; }

void Behavior_Shooting::didStart(Character& character) {
    // One style has its own sound and another starts silently; the rest sound one report here, at
    // the start, not at each shot.
    if (character.style() == kStylePsicose)
        SoundManager::playSoundFileFormatInLoop("psicose_woman", "wav", false);
    else if (character.style() != kStyleOsmarkKiller)
        playRevolver();
    Behavior::didStart(character);
    drawShot = false;
}

bool Behavior_Shooting::applyToCharacterDtCurTime(Character&, double, double curTime) {
    if (hasElapsed(curTime)) return true;
    shoot();
    return false;
}

void Behavior_Shooting::shoot() {
    const double t = drawTimer();
    const double cadence = victimStyle() == kStyleQuickVictim ? kCadence * 0.9 : kCadence;
    // The first shot falls at time 0, the next at 0.65 and 1.3, so a count of three is reached at
    // 1.3, or at 1.17 for the quick victim. A step adds at most one shot, so after a long gap the
    // count catches up over the following steps.
    if (t >= nShots * cadence) {
        ++nShots;
        drawShot = true;
        shootLightStartTime = t;
    }
    // Comes after the shot test, which has just set the start time to t, so a new light survives
    // its first step.
    if (t - shootLightStartTime > kLightTime) drawShot = false;
    if (nShots >= nShotsToKill) {
        // A missing victim has style 0 and fails the first test, so victim is not null when
        // isAlive() is called.
        if (victimStyle() == kStyleQuickVictim && victim->isAlive()) playRevolver();
        killVictim();
    }
}

void Behavior_Shooting::killVictim() {
    if (!victim) return;
    const int32_t style = victim->style();
    // The mode is set before die(), so it is in place when the death begins; a death behaviour of
    // another type is left unchanged.
    if (style == kStyleKneelingVictim || style == kStyleQuickVictim)
        if (auto death = std::dynamic_pointer_cast<Behavior_Death>(victim->deathBehavior()))
            death->setMode(Behavior_Death::kModeKnees);
    victim->die();
}

Point Behavior_Shooting::shotPosForCharacter(const Character& character) const {
    const Point p = character.pos();
    const float s = character.size();
    // At size 0.5 and x = 1 the light sits at 1.02, or at 0.99 when shooting west.
    return dir_ == West ? Point{p.x - 0.02f * s, p.y} : Point{p.x + 0.04f * s, p.y};
}

void Behavior_Shooting::bind(int32_t style) { bindSheet(sheetForStyle(kSheets, style)); }

void Behavior_Shooting::drawShooter(Character& character, bool flip) {
    bind(character.style());
    const Point p = character.pos();
    const float size = character.size();
    const double t = drawTimer();
    switch (character.style()) {
        case kStylePsicose:
            kKilling.drawLooping(p.x + (flip ? -0.07f : 0.07f), p.y, flip, t, size);
            break;
        case kStyleOsmarkKiller:
            kOsmarkKiller.drawOnce(p.x - 0.03f, p.y, flip, t, size);
            break;
        default:
            kShooting.drawLooping(p.x, p.y, flip, t, size);
            // Only this case draws the light, though shoot() keeps drawShot up to date for the
            // other two styles as well.
            drawShotLight(character);
    }
}

void Behavior_Shooting::drawShotLight(Character& character) {
    if (!drawShot) return;
    ImageManager::sharedImageManager().bind_hurt();
    const Point at = shotPosForCharacter(character);
    kShotLight.drawLooping(at.x, at.y, dir_ == West, 0, character.size());
}

}  // namespace qm
