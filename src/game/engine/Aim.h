#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/engine/Circle.h"
#include "platform/Graphics.h"

namespace qm {

class Character;

// The rifle scope of a mission: a circle in scene units, drawn with the scope
// texture inside a black frame, that owns the weapon's firing cycle. A shot is
// taken only when the scope is ready; then the drawn circle blooms and shrinks
// back (the recoil), the scope turns a little and back while the weapon reloads,
// and only then is it ready again. Every weapon is a subclass (scopes/); the
// factory maps the weapon numbers 0 to 15 to them.
//
// Times are game times; -1 marks one that is not running.
class Aim : public Circle {
public:
    using Text = std::optional<std::string>;

    // The resting radius and centre; ready at once.
    Aim(float radius, Point pos);
    ~Aim() override = default;

    // A scope of the weapon number's class; a number outside 0 to 15 gives the normal rifle.
    static std::shared_ptr<Aim> aimForAimTypeRadiusAtPos(int32_t type, float radius, Point pos);
    static constexpr int32_t kMassive = 14;
    static constexpr int32_t kMultiplayer = 15;

    // The weapon number the factory made this scope for.
    int32_t aimType() const { return aimType_; }

    // Moving the scope (game mode 0), then kept within +-maxX, +-maxY.
    void translateFromTouch0TouchMaxXMaxy(Point from, Point touch0, Point touch, float maxX, float maxY);
    void translateWithSpeedSpeedFDtMaxXMaxy(Point speed, float speedF, double dt, float maxX, float maxY);
    void translateWithAccelDtMaxXMaxy(Point accel, double dt, float maxX, float maxY);
    void posMaxXPosMaxY(float maxX, float maxY);

    virtual void playFireSound();
    // Ends the recoil and starts the reload (with its sound).
    void reload();
    // The shot at p (scene units): taken only when the scope is ready and the
    // mission clock runs; the current level resolves it first.
    virtual void fire(Point p);
    // Called on each frame of a running mission as long as the player holds on; the
    // point passed is the aim as it stands that frame.
    virtual void fireAtWill(Point) {}
    // Ready: no recoil, no reload, and a bullet left where the chapter counts them.
    bool done() const;

    // Shop texts and pictures of the premium weapons; nothing for the others.
    virtual Text weaponDescription() const { return std::nullopt; }
    virtual Text weaponOfferMessage() const { return std::nullopt; }
    virtual Text weaponName() const { return std::nullopt; }
    virtual std::optional<Image> weaponImage() const { return std::nullopt; }
    virtual std::optional<Image> weaponImageOffer() const { return std::nullopt; }
    virtual Text priceString() const { return std::nullopt; }

    // The recoil's peak factor and duration when the scope moves and when the scenery moves.
    virtual float maxRadiusF() const { return 1.5f; }
    virtual float maxRadiusF_sceneryMoves() const { return 1.2f; }
    virtual float growShrinkT() const { return reloadT(); }
    virtual float growShrinkT_sceneryMoves() const { return 1.5f * reloadT(); }
    virtual float reloadT() const { return float(reloadT_); }
    // The duel scales the reload by its upgrade.
    void setReloadT(double seconds) { reloadT_ = seconds; }

    // Every frame while the player lives: recoil, reload, shake, kill circles.
    virtual void updateDt(double t, double dt);
    virtual void updateKillCircles() {}
    // The level's kill list gained or lost a character.
    virtual void enemyWasCreated(const std::shared_ptr<Character>&) {}
    virtual void enemyWasRemoved(const std::shared_ptr<Character>&) {}
    void updateSizeDt(double t, double dt);
    void updateAngleDt(double t, double dt);
    virtual void updateShake(double) {}

    // The scope texture's file for the device, so that the level loads it.
    virtual std::string aimTexture();
    // The scope, then its frame (after the level is drawn).
    virtual void draw();
    virtual void drawAim();
    virtual void drawSurroundingRectangles();
    // Called from the level's drawing, in scene coordinates.
    virtual void drawAtLevel() {}
    // Whether a mission may switch the silencer on.
    virtual bool canBeSilenced() const { return false; }

    // The scope drawing: the whole bound texture, xSize wide, anchored just left
    // of its centre at (x, y), turned by angle degrees.
    static void drawWithXSizeRotated(float x, float y, float xSize, float angle);

    float tempRadius() const { return tempRadius_; }
    float angle() const { return angle_; }
    double shootTime() const { return shootTime_; }
    double reloadTime() const { return reloadTime_; }
    double shakeTime() const { return shakeTime_; }
    bool isSilenced() const { return isSilenced_; }
    void setIsSilenced(bool silenced) { isSilenced_ = silenced; }
    bool shouldShake() const { return shouldShake_; }
    void setShouldShake(bool shake) { shouldShake_ = shake; }
    Point cameraShake() const { return cameraShake_; }
    void setCameraShake(Point shake) { cameraShake_ = shake; }

    // Where the scopes read store prices (by product id): the shop hands itself in
    // when it is made; before that no price is known.
    using PriceLookup = std::function<Text(const std::string& productId)>;
    static void setPriceLookup(PriceLookup lookup);

protected:
    // How far the black bars stand from the scope's centre in game mode 0 or 1.
    virtual float surroundingBarsDistance(int mode) const { return mode == 0 ? 3.35f : 3.54f; }
    // The store price of a shop item ("magicsniper") under the running edition's product prefix.
    static Text priceStringForItem(const std::string& item);
    // A picture of the application's resources, by name without its extension.
    static std::optional<Image> imageNamed(const std::string& name);

    int32_t aimType_ = 0;
    double shootTime_ = -1;
    float tempRadius_ = 0;
    float angle_ = 0;
    double reloadTime_ = -1;
    double reloadT_ = 0.4;
    bool isSilenced_ = false;
    bool shouldShake_ = false;
    Point cameraShake_;
    double shakeTime_ = -1;
};

}  // namespace qm
