#pragma once
#include "game/behaviors/PanicRun.h"

namespace qm {

// Running off after turning about with an assault rifle, slowly while turning, drawn at an extra
// offset; the criminal from space runs with its own sheet.
class Behavior_Running_Desperate_Back_AK47 : public PanicRun<Behavior_Running_Desperate_Back_AK47> {
public:
    // The hit area built around the weapon offset.
    static std::shared_ptr<Behavior_Running_Desperate_Back_AK47> atDirSizeSpeedOriginDestinationWithOffset(
        int32_t dir, float size, float speed, Point origin, Point destination, Point offset);
    Point offset() const { return offset_; }
    Point dPosEast() const override { return {0.24f, 0.1f}; }
    Point dPosWest() const override { return {-0.24f, 0.1f}; }

    void drawCharacterDir(Character& character, int32_t dir);

protected:
    double runSpeed(const Character& character) const override;

private:
    Point offset_;
};

}  // namespace qm
