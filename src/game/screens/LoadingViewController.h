#pragma once
#include <memory>

#include "ui/ViewController.h"

namespace qm {

class Label;

// The loading overlay, shown over a screen while a chapter or a mission loads.
// One instance for the whole run: removing it only takes its view away.
class LoadingViewController : public ViewController {
public:
    static std::shared_ptr<LoadingViewController> sharedLoadingViewController();
    static void removeLoadingViewController() {}  // the overlay lives for the whole run
    static bool hasSharedInstance();
    static void resetShared();  // tests

    explicit LoadingViewController(ViewController* parent = nullptr);
    const LayoutBindings& layoutBindings() const override;

    ViewController* parent() const { return parent_; }
    void setParent(ViewController* parent) { parent_ = parent; }

    void goLoadingViewAnimated(bool animated);
    void removeLoadingViewAnimated(bool animated);
    void updateComment() {}  // the comment shows what the layout holds

    std::shared_ptr<Label> lb_comment;

private:
    ViewController* parent_ = nullptr;
};

}  // namespace qm
