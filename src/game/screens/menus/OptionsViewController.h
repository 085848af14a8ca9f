#pragma once
#include <memory>

#include "game/screens/common/OverlayScreen.h"

namespace qm {

class Button;
class CreditsViewController;
class View;

// The options over the title screen: menu music, sound effects and inverted
// aiming (kept in the player record and applied at once), the social-network
// login, and the credits. One instance for the whole run; it slides in from the
// left and goes at once.
class OptionsViewController : public SharedOverlay<OptionsViewController, OverlayLife::Persistent, true> {
public:
    static constexpr const char* kFacebookGotUserInformation = "facebookGotUserInformation";

    explicit OptionsViewController(ViewController* parent = nullptr);
    static std::shared_ptr<OptionsViewController> sharedOptionsViewController() { return sharedOverlay(); }
    static void removeOptionsViewController() { removeSharedOverlay(); }  // kept for the whole run
    static void resetShared() { resetSharedOverlay(); }  // tests

    const LayoutBindings& layoutBindings() const override;
    void viewDidLoad() override;
    bool pressBack() override;

    void goOptionsViewAnimated(bool animated);
    // Goes at once, whatever it is asked.
    void removeOptionsViewAnimated(bool animated);

    // Buttons.
    void back(View* sender = nullptr);
    void toggleMusic(View* sender = nullptr);
    void toggleSoundFX(View* sender = nullptr);
    void toggleInvertControl(View* sender = nullptr);
    // Logs out, or starts one login (a tap while one runs is ignored).
    void toggleFacebook(View* sender = nullptr);
    void updateButtons();
    void goCredits(View* sender = nullptr);

    bool canToggleFacebook() const { return canToggleFacebook_; }
    // The credits screen the application delegate keeps; made here when none was given.
    const std::shared_ptr<CreditsViewController>& controladorCreditos();
    void setControladorCreditos(std::shared_ptr<CreditsViewController> credits) { credits_ = std::move(credits); }

    std::shared_ptr<Button> bt_music, bt_soundFX, bt_invertControl, buttonFacebook, bt_credits, bt_back;

private:
    bool canToggleFacebook_ = false;
    std::shared_ptr<CreditsViewController> credits_;
};

}  // namespace qm
