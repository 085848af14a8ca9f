#pragma once
#include <memory>

#include "ui/ViewController.h"

namespace qm {

class Button;
class Label;
class View;

// The two-player lobby, presented from the title. A stand-in until the
// two-player mode comes: it says so and leads back.
class ProfileViewController : public ViewController {
public:
    ProfileViewController();
    const LayoutBindings& layoutBindings() const override;
    bool pressBack() override;

    void goBack(View* sender = nullptr);
    void handleApplicationWillEnterForeground() {}

    std::shared_ptr<Label> lb_comingLater;
    std::shared_ptr<Button> bt_back;
};

}  // namespace qm
