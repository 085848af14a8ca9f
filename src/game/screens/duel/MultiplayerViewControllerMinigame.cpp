// The find-match screen's duck pond: ducks rise from the water, bob to the right
// and sink when shot; the scope follows the tilt and a tap shoots.
#include <algorithm>
#include <cstdio>

#include "core/Clock.h"
#include "core/Random.h"
#include "game/screens/duel/MultiplayerViewController.h"
#include "game/engine/GameLogic.h"
#include "game/support/SoundManager.h"
#include "game/support/Utils.h"
#include "ui/AffineTransform.h"
#include "ui/ImageAsset.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ViewAnimation.h"

namespace qm {
namespace {

// The shift is one strip width when called below, so at each restart the strip jumps back by the
// length of one picture. With two strips side by side the jump doesn't show. It repeats until
// cleanUpMinigame removes the animation.
void moveForever(View& strip, float dx, double duration) {
    AnimationOptions options;
    options.duration = duration;
    options.curve = AnimationCurve::Linear;
    options.repeatCount = AnimationOptions::kRepeatForever;
    View* v = &strip;
    ViewAnimation::animate(options, [v, dx] { v->setCenter({v->center().x + dx, v->center().y}); });
}

}  // namespace

// Counts all subviews of the pond, so a duck that is still sinking holds its place under kMaxDucks
// until it is removed.
size_t MultiplayerViewController::duckCount() const { return viewDucks ? viewDucks->subviews().size() : 0; }

void MultiplayerViewController::setupMinigame() {
    // Must be set before generateDucks, which adds nothing while the flag is off.
    minigameActive_ = true;
    if (!viewDucks) return;
    viewDucks->setClipsToBounds(true);  // the pond's mask
    const float w = view()->bounds().size.width;
    auto place = [](ImageView* strip, float x) {
        if (strip) strip->setCenter({x, strip->center().y});
    };
    // The second strip starts one width to the right and both move left. With a 320-point view and
    // strips as wide, the centres go from 160 and 480 to -160 and 160, so the second ends where
    // the first began. The other pair mirrors this, moving right and faster.
    if (imageViewWater1 && imageViewWater2) {
        place(imageViewWater1.get(), w / 2);
        place(imageViewWater2.get(), w / 2 + imageViewWater2->frame().size.width);
        moveForever(*imageViewWater1, -imageViewWater1->frame().size.width, 12.0);
        moveForever(*imageViewWater2, -imageViewWater2->frame().size.width, 12.0);
    }
    if (imageViewWater3 && imageViewWater4) {
        place(imageViewWater3.get(), w / 2);
        place(imageViewWater4.get(), w / 2 - imageViewWater4->frame().size.width);
        moveForever(*imageViewWater3, imageViewWater3->frame().size.width, 8.0);
        moveForever(*imageViewWater4, imageViewWater4->frame().size.width, 8.0);
    }
    generateDucks();
    // updateScoreDucks adds one before it writes, so starting at -1 shows a score of 0.
    scoreDucks_ = -1;
    updateScoreDucks();
}

void MultiplayerViewController::cleanUpMinigame() {
    // Cleared before the animations are removed: their completions then see the flag off and
    // neither sink a duck nor call generateDucks for new ones.
    minigameActive_ = false;
    if (viewDucks) {
        // A copy of the list, because the loop removes the ducks from the pond as it goes.
        const auto ducks = viewDucks->subviews();
        for (const auto& duck : ducks) {
            duck->removeAllAnimations();
            duck->removeFromSuperview();
        }
        viewDucks->setClipsToBounds(false);
    }
    for (ImageView* strip : {imageViewWater1.get(), imageViewWater2.get(), imageViewWater3.get(), imageViewWater4.get()})
        if (strip) strip->removeAllAnimations();
}

void MultiplayerViewController::startAnimation() {
    // A running timer is kept. A second one would overwrite timer_, and the first could no longer
    // be cancelled.
    if (timer_) return;
    lastDate_ = Clock::shared().monotonic();
    startTime_ = *lastDate_;
    // The timer holds only a weak reference, so it doesn't keep the controller alive.
    std::weak_ptr<MultiplayerViewController> self =
        std::static_pointer_cast<MultiplayerViewController>(shared_from_this());
    timer_ = RunLoop::main().every(1.0 / 60, [self] {
        if (auto s = self.lock()) s->run();
    });
}

void MultiplayerViewController::stopAnimation() {
    lastDate_.reset();
    RunLoop::main().cancel(timer_);
    timer_ = 0;
}

void MultiplayerViewController::run() {
    const double t = Clock::shared().monotonic();
    // For the first second after startAnimation each tick recalibrates, so the way the player
    // holds the device then becomes the reference for the tilt.
    if (t - startTime_ < 1.0) GameLogic::calibrateGyroForMultiplayer();
    const double dt = lastDate_ ? t - *lastDate_ : 0;
    lastDate_ = t;
    GameLogic::updatePosWithAccelAndDt(dt);
    if (!imageViewAim) return;
    const Point camera = GameLogic::getPosicaoCamera();
    const float r = Utils::getScreenRatio();
    const Size screen = view()->bounds().size;
    // Maps camera x from -r..r to 0..width and camera y from 1..-1 to 0..height, as screen y grows
    // downwards. With r = 1.5 and a width of 480, x = 0 gives 1.5 * 0.5 * 480 / 1.5 = 240, the
    // middle.
    imageViewAim->setCenter({(camera.x + r) * 0.5f * screen.width / r, (1 - camera.y) * 0.5f * screen.height});
}

void MultiplayerViewController::generateDucks() {
    if (!viewDucks || !minigameActive_) return;
    const int c = int(duckCount());
    if (c > kMaxDucks - 1) return;
    Random& rnd = Random::shared();
    int n = rnd.range(0, 2);
    // An empty pond gets at least two ducks. New ducks come only when another leaves, so with none
    // left the game would stop.
    if (c == 0) n += 2;
    // With 9 ducks in the pond, n is cut to at most 10 - 9 = 1.
    if (c + n > kMaxDucks) n = kMaxDucks - c;
    auto picture = ImageAsset::named("Multiplayer_minigame_duck.png");
    // The picture is drawn for the phone's retina screen: half its pixels there, all of them on a tablet.
    const float scale = Utils::getScaleFactor() * 2;
    const Size size = picture ? Size{picture->size().width * scale, picture->size().height * scale} : Size{40, 36};
    const Rect pond = viewDucks->bounds();
    for (int i = 0; i < n; ++i) {
        auto duck = std::make_shared<ImageView>();
        duck->setImage(picture);
        // The top edge starts at the pond's bottom, where clipping hides the duck until it rises.
        // The left edge falls in the first three quarters of the width, which leaves room to bob
        // to the right.
        duck->setFrame({{pond.size.width * float(rnd.unit() * 0.75), pond.size.height}, size});
        viewDucks->addSubview(duck);
        doAnimationDuck(duck);
    }
}

void MultiplayerViewController::doAnimationDuck(const std::shared_ptr<ImageView>& duck) {
    // Between 0.8 and 1.5 seconds. The same d is passed on to every later bob, so each duck keeps
    // its own pace.
    const double d = 0.8 + 0.7 * Random::shared().unit();
    std::weak_ptr<MultiplayerViewController> self =
        std::static_pointer_cast<MultiplayerViewController>(shared_from_this());
    std::weak_ptr<ImageView> weakDuck = duck;
    AnimationOptions options;
    options.duration = d;
    options.curve = AnimationCurve::EaseOut;
    ImageView* v = duck.get();
    ViewAnimation::animate(options, [v] { v->setCenter({v->center().x, v->center().y - v->bounds().size.height}); },
                           [self, weakDuck, d](bool finished) {
                               auto s = self.lock();
                               auto duck = weakDuck.lock();
                               if (s && duck) s->afterDuckStep(duck, finished, d, true);
                           });
}

// Decides what follows a rise or a bob. An unfinished step means the animation was removed, as
// shootDuck does, so a duck still in the pond sinks; a finished step leads to the next bob.
void MultiplayerViewController::afterDuckStep(const std::shared_ptr<ImageView>& duck, bool finished, double d,
                                              bool nextDown) {
    if (!minigameActive_) return;
    if (!finished) {
        if (viewDucks && duck->superview() == viewDucks.get()) doAnimationDuckShoot(duck);
        return;
    }
    bobDuck(duck, d, nextDown);
}

void MultiplayerViewController::bobDuck(const std::shared_ptr<ImageView>& duck, double d, bool down) {
    if (!viewDucks) return;
    const float w = view()->bounds().size.width;
    // The duck's frame is in pond coordinates, so the pond's origin is added before comparing with
    // the view's right edge. The duck is removed before generateDucks so that its place counts as
    // free.
    if (duck->frame().origin.x + viewDucks->frame().origin.x > w) {
        duck->removeFromSuperview();
        generateDucks();
        return;
    }
    std::weak_ptr<MultiplayerViewController> self =
        std::static_pointer_cast<MultiplayerViewController>(shared_from_this());
    std::weak_ptr<ImageView> weakDuck = duck;
    AnimationOptions options;
    options.duration = d;
    options.curve = AnimationCurve::Linear;
    ImageView* v = duck.get();
    ViewAnimation::animate(options, [v, down] {
        const float width = v->bounds().size.width;
        // Each step moves one duck width to the right and a tenth of it down or up, in turn. A
        // duck 40 wide goes 40 right and 4 down, then 40 right and 4 up.
        v->setCenter({v->center().x + width, v->center().y + (down ? 0.1f : -0.1f) * width});
    }, [self, weakDuck, d, down](bool finished) {
        auto s = self.lock();
        auto duck = weakDuck.lock();
        if (s && duck) s->afterDuckStep(duck, finished, d, !down);
    });
}

void MultiplayerViewController::doAnimationDuckShoot(const std::shared_ptr<ImageView>& duck) {
    std::weak_ptr<MultiplayerViewController> self =
        std::static_pointer_cast<MultiplayerViewController>(shared_from_this());
    std::weak_ptr<ImageView> weakDuck = duck;
    AnimationOptions options;
    options.duration = 1.0;
    options.curve = AnimationCurve::EaseIn;
    ImageView* v = duck.get();
    ViewAnimation::animate(options, [v] { v->setCenter({v->center().x, v->center().y + v->bounds().size.height}); },
                           [self, weakDuck](bool finished) {
                               auto s = self.lock();
                               auto duck = weakDuck.lock();
                               if (!s || !duck || !s->minigameActive_) return;
                               if (!finished) {  // stopped on its way down: it sinks again
                                   if (s->viewDucks && duck->superview() == s->viewDucks.get()) s->doAnimationDuckShoot(duck);
                                   return;
                               }
                               duck->removeFromSuperview();
                               s->generateDucks();
                           });
}

bool MultiplayerViewController::isDuckDown(const ImageView& duck) const {
    // The picture serves as the mark of a shot duck: it must be the very object held in
    // imageDuckDown_.
    return imageDuckDown_ && duck.image() == imageDuckDown_;
}

void MultiplayerViewController::shootDuck(const std::shared_ptr<ImageView>& duck) {
    // A duck already sinking with the down picture can't score twice.
    if (isDuckDown(*duck)) return;
    updateScoreDucks();
    // During an animation the duck's own centre is already the step's end, so the position shown
    // on screen is taken over. Otherwise the duck would jump before it sinks.
    const Rect shown = duck->presentationState().frame();
    duck->setCenter({shown.origin.x + shown.size.width / 2, shown.origin.y + shown.size.height / 2});
    duck->setImage(imageDuckDown_ ? imageDuckDown_ : duck->image());
    if (!imageDuckDown_) duck->setTag(1);
    // Comes last, because it ends the current step as unfinished, and afterDuckStep then starts
    // the sinking from the centre set above.
    duck->removeAllAnimations();
}

void MultiplayerViewController::doAnimationShoot() {
    SoundManager::playSoundFileFormatInLoop("revolver", "wav", false);
    // Without a scope there is no animation whose end could allow the next shot, so it is allowed
    // at once.
    if (!imageViewAim) {
        canShoot_ = true;
        return;
    }
    std::weak_ptr<MultiplayerViewController> self =
        std::static_pointer_cast<MultiplayerViewController>(shared_from_this());
    AnimationOptions options;
    options.duration = kShotStep;
    options.curve = AnimationCurve::Linear;
    ImageView* aim = imageViewAim.get();
    // The scope grows for 0.1 seconds and shrinks back for 0.1, so the next shot is possible after
    // about 0.2 seconds. Both completions ignore whether they finished, so an interrupted
    // animation doesn't block shooting.
    ViewAnimation::animate(options, [aim] { aim->setTransform(AffineTransform::scale(1.3f, 1.3f)); },
                           [self, options](bool) {
                               auto s = self.lock();
                               if (!s || !s->imageViewAim) return;
                               ImageView* aim = s->imageViewAim.get();
                               ViewAnimation::animate(options, [aim] { aim->setTransform(AffineTransform()); },
                                                      [self](bool) {
                                                          if (auto again = self.lock()) again->canShoot_ = true;
                                                      });
                           });
}

void MultiplayerViewController::updateScoreDucks() {
    ++scoreDucks_;
    if (!labelScoreDucks) return;
    char text[48];
    std::snprintf(text, sizeof text, "SCORE: %d DUCKS", scoreDucks_);
    labelScoreDucks->setText(text);
}

void MultiplayerViewController::shootAt(Point screenPoint) {
    if (!canShoot_) return;
    // Must come before doAnimationShoot, which may set the flag back to true right away.
    canShoot_ = false;
    doAnimationShoot();
    if (!viewDucks) return;
    const Point origin = viewDucks->frame().origin;
    // From screen to pond coordinates, the system the ducks' frames use.
    const Point p{screenPoint.x - origin.x, screenPoint.y - origin.y};
    const auto ducks = viewDucks->subviews();
    for (const auto& view : ducks) {
        auto duck = std::dynamic_pointer_cast<ImageView>(view);
        if (!duck) continue;
        // Tests the duck where the player sees it, not where its step will end. The loop goes on
        // after a hit, so one shot can take several overlapping ducks.
        const Rect f = duck->presentationState().frame();
        if (p.x >= f.minX() && p.x <= f.maxX() && p.y >= f.minY() && p.y <= f.maxY()) shootDuck(duck);
    }
}

// Where the finger touched doesn't matter: the shot goes to the scope's centre. Without a scope
// the touch is reported as not handled.
bool MultiplayerViewController::touchesEnded(const std::vector<Touch>&) {
    if (!imageViewAim) return false;
    shootAt(imageViewAim->center());
    return true;
}

}  // namespace qm
