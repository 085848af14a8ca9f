#pragma once
#include <memory>

#include "ui/ViewController.h"

namespace qm {

class Button;
class Label;
class View;

// The older pause screen, the game screen's controladorPause: a modal screen
// of the game screen whose game-over view offers resuming, restarting and the
// menu.
class PauseViewController : public ViewController {
public:
    PauseViewController();
    const LayoutBindings& layoutBindings() const override;

    void resumeGame();
    void restart();
    void goMenu();
    // Lays the game-over view over the whole screen.
    void gameOver();
    void shop() {}

    const std::shared_ptr<Label>& percentClearedLabel() const { return percentClearedLabel_; }
    void setPercentClearedLabel(std::shared_ptr<Label> label) { percentClearedLabel_ = std::move(label); }

    std::shared_ptr<View> gameOverView;
    std::shared_ptr<Button> changeButton;

private:
    std::shared_ptr<Label> percentClearedLabel_;
};

}  // namespace qm
