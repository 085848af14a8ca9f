/*
 * Binds the lobby's label and back button and closes the screen again; the button and pressBack()
 * share goBack(), so both dismiss it with the same sound.
 */
#include "game/screens/ProfileViewController.h"

#include "game/support/SoundManager.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/LayoutBindings.h"

namespace qm {

ProfileViewController::ProfileViewController() : ViewController("ProfileViewController") {}

const LayoutBindings& ProfileViewController::layoutBindings() const {
    // Built once and shared by all instances, as it holds member pointers and no objects.
    static const LayoutBindings bindings = LayoutBindings()
                                               .outlet("lb_comingLater", &ProfileViewController::lb_comingLater)
                                               .outlet("bt_back", &ProfileViewController::bt_back)
                                               .action("goBack", &ProfileViewController::goBack);
    return bindings;
}

bool ProfileViewController::pressBack() {
    goBack();
    return true;
}

void ProfileViewController::goBack(View*) {
    dismissViewController(true);
    SoundManager::playSoundFileFormatInLoop("loading_2", "wav", false);
}

}  // namespace qm
