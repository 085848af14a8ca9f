/*
 * Draws the booth either whole, from stacked frames, or as a left half that covers the change; the
 * flags pick the branch, and the base drawing runs in every case.
 */
#include "game/engine/props/Phone_Superman.h"

#include "game/engine/FrameRegistry.h"
#include "game/engine/ImageManager.h"
#include "game/engine/SpriteQuads.h"

namespace qm::props {

void Phone_Superman::draw() {
    bind(&ImageManager::bind_superman_layers);
    if (cobrirReacao_) {
        if (!invisivel_) {
            // The booth's left half: the right-hand corners pulled in by the
            // anchor's x, the anchor halved.
            FrameRecord half = FrameRegistry::shared().frame("tc_phone_Superman_07");
            // Works on a local copy, so the registry's frame stays whole. With right corners at x
            // 1.0 and an anchor x of 0.5, the corners move to 0.5 and the anchor to 0.25.
            half[4] -= half[8];
            half[6] -= half[8];
            half[8] *= 0.5f;
            const Point at = offsetBy(-0.073, 0);
            // Half the picture gets half the width, which keeps the scale of the full booth.
            drawWithXSize(half, at.x, at.y, sizeTimes(0.5));
        }
    } else {
        drawFrame("tc_phone_Superman_06", offsetBy(-0.015, -0.01), sizeTimes(145.0 / 84));
        drawFrame("tc_phone_Superman_07");
        drawFrame("tc_phone_Superman_04", offsetBy(-0.06, -0.048), sizeTimes(25.0 / 84));
        // The ajar door comes last so that it lies over the booth; entreaberta_ has no effect
        // while the booth covers the change.
        if (entreaberta_) drawFrame("tc_phone_Superman_02", offsetBy(0.025, -0.05), sizeTimes(14.0 / 84));
    }
    Obstacle::draw();
}

}  // namespace qm::props
