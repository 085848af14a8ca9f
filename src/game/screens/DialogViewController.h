#pragma once
#include <memory>

#include "ui/ViewController.h"

namespace qm {

class Label;

// The tutor's comment over the game screen: the current mission's hint, never
// over the briefing. Made afresh after each removal.
class DialogViewController : public ViewController {
public:
    static std::shared_ptr<DialogViewController> sharedDialogViewController();
    // Lets the instance go; the next shared call makes a new one.
    static void removeDialogViewController();
    static bool hasSharedInstance();

    explicit DialogViewController(ViewController* parent = nullptr);
    const LayoutBindings& layoutBindings() const override;

    ViewController* parent() const { return parent_; }
    void setParent(ViewController* parent) { parent_ = parent; }

    void goDialogViewAnimated(bool animated);
    void removeDialogViewAnimated(bool animated);
    // Shows the current level's hint; a changed hint plays "loading_5".
    void updateComment();

    std::shared_ptr<Label> lb_comment;

private:
    ViewController* parent_ = nullptr;
};

}  // namespace qm
