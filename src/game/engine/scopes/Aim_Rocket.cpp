/*
 * Plays the rocket's shot with a vibration and works out the camera shake for each frame from the
 * time since shakeTime_.
 */
#include "game/engine/scopes/Aim_Rocket.h"

#include <cmath>

#include "game/engine/ImageManager.h"
#include "game/support/SoundManager.h"
#include "platform/Device.h"
#include "platform/Platform.h"

namespace qm {

Aim_Rocket::Aim_Rocket(float radius, Point pos) : Aim(radius, pos) { isSilenced_ = true; }

void Aim_Rocket::playFireSound() {
    SoundManager::playSoundFileFormatInLoop("tiro_rocket", "wav", false);
    if (auto device = Platform::shared().device) device->vibrate();
}

void Aim_Rocket::updateShake(double t) {
    // Zero or less means that no shake is running.
    if (shakeTime_ <= 0) {
        shouldShake_ = false;
        cameraShake_ = {0, 0};
        return;
    }
    const double e = t - shakeTime_;
    if (e > kShakeDuration) {
        cameraShake_ = {0, 0};
        shakeTime_ = -1;  // the next frame lets the level's own shake back in
        return;
    }
    shouldShake_ = true;
    // Full strength for 0.8 s, then a linear fade that reaches 0 at 1.2 s, the end of the shake:
    // at 1.0 s the strength is 0.5.
    const float a = e <= 0.8 ? 1.0f : float(1 - 2.5 * (e - 0.8));
    // A vertical shake that flips every 0.05 s.
    const float phase = float(e - 0.1 * std::trunc(e / 0.1));
    // At e = 0.07 the phase is 0.07 and the offset is -a; at e = 0.12 the phase is 0.02 and it is
    // +a.
    cameraShake_ = {0, phase > 0.05f ? -a : a};
}

std::string Aim_Rocket::aimTexture() { return ImageManager::sharedImageManager().aim_rocket(); }

}  // namespace qm
