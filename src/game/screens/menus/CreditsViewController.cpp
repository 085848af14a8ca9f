/*
 * Fills the credits page with its fonts and takes it away again on request. Layout names are tied
 * to the labels and to goBack, which serves both the page's own button and the back press. A timed
 * animation that moves nothing serves only to keep the scrolling flag up for a while. The flag is
 * lowered by the animation's completion, or by viewDidLoad.
 */
#include "game/screens/menus/CreditsViewController.h"

#include "game/support/SoundManager.h"
#include "game/support/Utils.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/LayoutBindings.h"
#include "ui/ViewAnimation.h"

namespace qm {

CreditsViewController::CreditsViewController() : ViewController("CreditsViewController") {}

const LayoutBindings& CreditsViewController::layoutBindings() const {
    using C = CreditsViewController;
    // Built on the first call and shared by all later ones, so it may hold member pointers but
    // nothing that belongs to one instance.
    static const LayoutBindings bindings = LayoutBindings()
                                               .outlet("labelTitleCredits", &C::labelTitleCredits)
                                               .outlet("labelTitleArt", &C::labelTitleArt)
                                               .outlet("labelTitleArtDirector", &C::labelTitleArtDirector)
                                               .outlet("labelStaffArt", &C::labelStaffArt)
                                               .outlet("labelStaffArtDirector", &C::labelStaffArtDirector)
                                               .outlet("lb_libraries", &C::lb_libraries)
                                               .outlet("lb_fonts", &C::lb_fonts)
                                               .outlet("lb_licence", &C::lb_licence)
                                               .outlet("bt_back", &CreditsViewController::bt_back)
                                               .action("goBack", &C::goBack);
    return bindings;
}

void CreditsViewController::viewDidLoad() {
    // Sizes are multiplied by the screen's scale: at a factor of 2 the title is set at 84 and the
    // other headings at 72.
    const float s = Utils::getScaleFactor();
    labelTitleCredits->setFont(Font::named("Arvo-Bold", 42 * s));
    labelTitleArt->setFont(Font::named("Arvo-Bold", 36 * s));
    labelTitleArtDirector->setFont(Font::named("Arvo-Bold", 36 * s));
    labelStaffArt->setFont(Font::named("Arvo-Italic", 36 * s));
    labelStaffArtDirector->setFont(Font::named("Arvo-Italic", 36 * s));
    isScrollAnimating_ = false;
}

bool CreditsViewController::pressBack() {
    goBack();
    return true;
}

void CreditsViewController::startAnimationScroll() {
    isScrollAnimating_ = true;
    std::weak_ptr<ViewController> weak = weak_from_this();
    // The animation moves nothing: the credits stay still while it runs.
    ViewAnimation::animate(10, 1, ViewAnimationOptionCurveLinear | ViewAnimationOptionAllowUserInteraction, [] {},
                           [this, weak](bool) {
                               // The completion comes some 11 seconds after the start and holds
                               // only a bare this, so it must see that the controller still exists
                               // before touching the flag.
                               if (!weak.expired()) isScrollAnimating_ = false;
                           });
}

// Only detaches the view; the controller is not released here.
void CreditsViewController::goBack(View*) {
    view()->removeFromSuperview();
    SoundManager::playSoundFileFormatInLoop("loading_2", "wav", false);
}

}  // namespace qm
