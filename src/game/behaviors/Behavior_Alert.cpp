/*
 * Draws the looping alert pose, choosing the sheet by the character's style and the frame by the
 * behaviour's own clock.
 */
#include "game/behaviors/Behavior_Alert.h"

#include "game/behaviors/SpriteAnimation.h"
#include "game/engine/Character.h"

namespace qm {
namespace {

using IM = ImageManager;

const StyleSheet kAlertSheets[] = {
    {0, &IM::bind_alert_cap},
    {5, &IM::bind_alert_cap},
    {7, &IM::bind_alert_police},
    {13, &IM::bind_alert_sunglasses},
};

const SpriteAnimation kAlert{"tc_alert", "tpf_alert", 26};

}  // namespace

std::shared_ptr<Behavior_Alert> Behavior_Alert::atDirSize(int32_t dir, float size) {
    auto made = std::make_shared<Behavior_Alert>();
    // The direction and size fix the hit-area offset here: south at size 2 gives {0.15, 0.52}.
    made->initWithDirSize(dir, size);
    return made;
}

void Behavior_Alert::bind(int32_t style) { bindSheet(sheetForStyle(kAlertSheets, style)); }

void Behavior_Alert::drawSouth(Character& character) {
    // Bound on each draw, since other drawing may have changed the current sheet.
    bind(character.style());
    const Point p = character.pos();
    kAlert.drawLooping(p.x, p.y, false, drawTimer(), character.size());
}

}  // namespace qm
