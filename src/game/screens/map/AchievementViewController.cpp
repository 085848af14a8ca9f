/*
 * Fills a banner from the current level and lays it over the parent's view. Fonts are set once,
 * when the view loads, while the texts and the coin picture are set anew on each show, since the
 * same instance comes back for later missions. The parent must be set before the show; without one
 * the call only logs an error.
 */
#include "game/screens/map/AchievementViewController.h"

#include <algorithm>
#include <cctype>

#include "core/Log.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/engine/Level.h"
#include "game/engine/LevelManager.h"
#include "game/support/SoundManager.h"
#include "ui/Font.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutBindings.h"
#include "ui/ViewAnimation.h"

namespace qm {
namespace {
using A = AchievementViewController;

// Works byte by byte; the unsigned char parameter matters because toupper is undefined for
// negative values other than EOF.
std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}
}  // namespace

const LayoutBindings& AchievementViewController::layoutBindings() const {
    static const LayoutBindings bindings = LayoutBindings()
                                               .outlet("lb_comment", &A::lb_comment)
                                               .outlet("lb_reward", &A::lb_reward)
                                               .outlet("im_money", &A::im_money);
    return bindings;
}

void AchievementViewController::viewDidLoad() {
    const bool tablet = overlayIsOnTablet();
    lb_comment->setFont(Font::named("Arvo-Bold", tablet ? 15 : 10));
    lb_comment->setNumberOfLines(2);
    lb_comment->setAdjustsFontSizeToFitWidth(true);
    lb_reward->setFont(Font::named("Arvo-BoldItalic", tablet ? 30 : 20));
}

void AchievementViewController::goAchievementViewAnimatedWithParent(bool animated, ViewController* parent) {
    setParent(parent);
    goAchievementViewAnimated(animated);
}

void AchievementViewController::goAchievementViewAnimated(bool animated) {
    if (!parent_) {
        QM_LOG_ERROR("achievement banner: no screen to show it over");
        return;
    }
    const std::shared_ptr<View>& banner = view();
    const std::shared_ptr<View>& host = parent_->view();
    // A second show while the banner is still up must not add it twice, but views added since may
    // cover it, so it is brought forward either way.
    if (!host->containsSubview(banner.get())) host->addSubview(banner);
    host->bringSubviewToFront(banner.get());

    const std::shared_ptr<Level> level = LevelManager::sharedLevelManager().curLevel();
    lb_comment->setText(level ? upper(level->achievementString().value_or("")) : "");
    const int mode = ABTestManagerSniper::sharedABTestManager().getTestForTestKey(kABTest_NoSoftCurrencyMode);
    if (mode == 1 || mode == 3) {
        lb_reward->setText("CHECK!");
        im_money->setHidden(true);
    } else {
        lb_reward->setText(level ? level->achievementRewardString() : "");
        // Both branches set the picture's visibility, as the last show may have left it the other
        // way.
        im_money->setHidden(false);
    }
    QM_LOG_INFO("achievement banner: %s", excerpt(lb_comment->text()).c_str());
    if (!animated) return;
    // A banner 60 high starts centred at -30, its lower edge on the host's upper edge, and ends at
    // 30, fully in view. An unanimated show returns before this and leaves the position alone,
    // without sound.
    const float width = host->bounds().size.width, height = banner->bounds().size.height;
    banner->setCenter({width / 2, -height / 2});
    // The animation lives on the banner's view: it holds the view weakly.
    std::weak_ptr<View> weak = banner;
    ViewAnimation::animate(
        0.2, 0, ViewAnimationOptionAllowUserInteraction,
        [weak, width, height] {
            if (auto view = weak.lock()) view->setCenter({width / 2, height / 2});
        },
        [](bool) { SoundManager::playSoundFileFormatInLoop("achievement", "wav", false); });
}

void AchievementViewController::removeAchievementViewAnimated(bool) { takeOffParent(); }

}  // namespace qm
