#pragma once
#include <memory>
#include <string>

#include "game/engine/SceneObject.h"
#include "game/engine/Target.h"
#include "platform/Geometry.h"

namespace qm {

class ImageManager;

// A prop of a mission scene (a phone booth, a post, a car, the train): a
// position, the width its picture is drawn at, and perhaps a hit area. A prop
// with a hit area that stands after a character in the level's draw list stops
// a shot at that character; one without a hit area never stops anything.
// The hit area moves with the prop and keeps the offset it was made with.
class Obstacle : public SceneObject {
public:
    Obstacle(Point pos, float size) : pos_(pos), size_(size) {}
    // A hit area w x h centred at pos + dPos.
    Obstacle(Point pos, float size, Point dPos, float w, float h);

    template <class Prop = Obstacle>
    static std::shared_ptr<Prop> initWithPosSize(Point pos, float size) {
        return std::make_shared<Prop>(pos, size);
    }
    template <class Prop = Obstacle>
    static std::shared_ptr<Prop> initWithPosSizeTargetDPosTargetWidthTargetHeight(Point pos, float size, Point dPos,
                                                                                  float w, float h) {
        return std::make_shared<Prop>(pos, size, dPos, w, h);
    }

    virtual Point getPos() const { return pos_; }
    // Called on the prop that stopped a shot; nothing for every prop so far.
    virtual void hitConsequence() {}
    // Whether the hit area holds the point; never without one.
    virtual bool isPresent(Point p) const { return mainTarget_ && mainTarget_->isPresent(p); }
    // Moves the prop and its hit area together.
    virtual void setPos(Point pos);
    // Nothing in the base; each prop draws its pictures.
    void draw() override {}

    float size() const { return size_; }
    const std::shared_ptr<Target>& mainTarget() const { return mainTarget_; }

protected:
    using Binder = void (ImageManager::*)();
    // Makes a texture of the registry the current one.
    static void bind(Binder binder);
    // One frame of the bound texture anchored at `at`, `width` wide.
    static void drawFrame(const std::string& frame, Point at, float width);
    // The frame at the prop's position and width.
    void drawFrame(const std::string& frame) const { drawFrame(frame, pos_, size_); }
    // A point offset from the position (computed in double, rounded to float).
    Point offsetBy(double dx, double dy) const { return {float(double(pos_.x) + dx), float(double(pos_.y) + dy)}; }
    // The prop's width times a factor (computed in double, rounded to float).
    float sizeTimes(double factor) const { return float(double(size_) * factor); }
    // The cars' sideways drive: x += v * dt.
    void slideX(double dt, float v) { setPos({float(double(pos_.x) + double(v) * dt), pos_.y}); }

    Point pos_;
    float size_ = 0;
    std::shared_ptr<Target> mainTarget_;
};

}  // namespace qm
