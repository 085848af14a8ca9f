#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/engine/Circle.h"

namespace qm {

class Character;

// The rifle scope of a mission: a circle in scene units, drawn with the scope
// texture, that hands each shot to the level. Every weapon is a subclass; the
// factory maps weapon numbers 0 to 15 to them. So far the part that the game
// logic and the level call; the firing cycle and the weapons come with the
// scopes' own work, and until then every number makes this base scope.
class Aim : public Circle {
public:
    Aim(float radius, Point pos);
    // A scope for the weapon number (any value outside 0 to 15 is the normal rifle).
    static std::shared_ptr<Aim> aimForAimTypeRadiusAtPos(int32_t type, float radius, Point pos);
    static constexpr int32_t kMassive = 14;

    int32_t aimType() const { return aimType_; }

    // The shot at p (scene units): the current level resolves it.
    virtual void fire(Point p);
    // Every running frame while a finger is down; nothing in the base.
    virtual void fireAtWill(Point) {}
    virtual void updateDt(double t, double dt);
    // The scope texture at the screen centre (after the level is drawn).
    virtual void draw();
    // Called from the level's drawing, in scene coordinates; nothing in the base.
    virtual void drawAtLevel() {}
    virtual std::string aimTexture();
    virtual void enemyWasCreated(const std::shared_ptr<Character>&) {}
    virtual void enemyWasRemoved(const std::shared_ptr<Character>&) {}
    virtual bool canBeSilenced() const { return false; }

    float tempRadius() const { return tempRadius_; }
    float angle() const { return angle_; }
    bool isSilenced() const { return isSilenced_; }
    void setIsSilenced(bool silenced) { isSilenced_ = silenced; }
    bool shouldShake() const { return shouldShake_; }
    void setShouldShake(bool shake) { shouldShake_ = shake; }
    Point cameraShake() const { return cameraShake_; }
    void setCameraShake(Point shake) { cameraShake_ = shake; }

protected:
    int32_t aimType_ = 0;
    float tempRadius_ = 0;
    float angle_ = 0;
    bool isSilenced_ = false;
    bool shouldShake_ = false;
    Point cameraShake_;
};

}  // namespace qm
