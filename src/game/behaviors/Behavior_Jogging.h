#pragma once
#include <memory>

#include "game/behaviors/Behavior.h"
#include "game/behaviors/StraightPath.h"

namespace qm {

// A jogger running in a straight line from wherever it stands to a destination:
// slow during its first stride, and, when it is one of the mission's targets,
// with a hit area half as large again while it jogs.
class Behavior_Jogging : public Behavior {
public:
    static std::shared_ptr<Behavior_Jogging> atDirSizeSpeedDestination(int32_t dir, float size, float speed,
                                                                       Point destination);
    static std::shared_ptr<Behavior_Jogging> atDirSizeSpeedOriginDestination(int32_t dir, float size, float speed,
                                                                             Point origin, Point destination);
    void initWithDirSizeSpeedDestination(int32_t dir, float size, float speed, Point destination);
    void initWithDirSizeSpeedOriginDestination(int32_t dir, float size, float speed, Point origin,
                                               Point destination);

    Point dPosEast() const override { return {-0.06f, 0.26f}; }
    Point dPosWest() const override { return {0.06f, 0.26f}; }
    bool isRunning() const override { return true; }

    // The origin becomes where the character stands (it is not moved).
    void didStart(Character& character) override;
    void didFinish(Character& character) override;
    bool applyToCharacterDtCurTime(Character& character, double dt, double curTime) override;
    void drawEast(Character& character) override { drawCharacterDir(character, East); }
    void drawWest(Character& character) override { drawCharacterDir(character, West); }
    void drawCharacterDir(Character& character, int32_t dir);
    static void bind(const Character& character);

    Point origin() const { return path_.origin; }
    void setOrigin(Point origin) { path_.origin = origin; }
    Point destination() const { return path_.destination; }
    float speed() const { return path_.speed; }
    bool hasGrown() const { return path_.hasGrown; }

private:
    StraightPath path_;
};

}  // namespace qm
