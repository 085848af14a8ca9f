#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "ui/LayoutOwner.h"
#include "ui/Responder.h"

namespace qm {

class View;
class Window;

// A screen: owns a root view, loaded on first use from the layout named after
// the screen (NAMEiPad on a tablet), and hears when that view comes on and off
// the screen. Screens are landscape only.
//
// Order of the callbacks:
// - viewDidLoad runs once, when view() is first asked for, so always before the
//   first viewWillAppear.
// - The root view added to a view that is in the window (the overlay pattern):
//   viewWillAppear(false), the view is added, viewDidAppear(false). Removed from
//   it: viewWillDisappear(false), removed, viewDidDisappear(false). Screens whose
//   root views lie inside that view hear the same, outer screens first. A view
//   added to a view that is not in a window hears it when that view arrives.
// - presentViewController(B) from A: B.viewDidLoad (if not loaded yet),
//   A.viewWillDisappear, B.viewWillAppear, [the transition], A.viewDidDisappear,
//   B.viewDidAppear, completion. A's view leaves the window while B covers it.
// - dismissViewController: B.viewWillDisappear, A.viewWillAppear, [the transition],
//   B.viewDidDisappear, A.viewDidAppear, completion.
// A screen never hears two will... or two did... in a row.
class ViewController : public LayoutOwner, public Responder, public std::enable_shared_from_this<ViewController> {
public:
    // Orientation: landscape right only.
    static constexpr int kInterfaceOrientationLandscapeRight = 3;
    static constexpr int kInterfaceOrientationMaskLandscapeRight = 1 << 3;

    // The transition of an animated presentation: moves the presented view in
    // (presenting) or out, then calls done. The default waits kTransitionDuration.
    using TransitionAnimator = std::function<void(View& view, bool presenting, double duration, std::function<void()> done)>;
    static constexpr double kTransitionDuration = 0.3;
    static void setTransitionAnimator(TransitionAnimator animator);  // null: the default

    // layoutName: the layout file's name; empty for a screen that builds its view in loadView.
    explicit ViewController(std::string layoutName = {});
    ~ViewController() override;

    const std::string& layoutName() const { return layoutName_; }
    std::string layoutOwnerName() const override;

    // The root view, loaded (and viewDidLoad run) on first use.
    const std::shared_ptr<View>& view();
    bool isViewLoaded() const { return bool(view_); }
    void setView(std::shared_ptr<View> view);
    // The error of the last layout load, empty when it went well.
    const std::string& loadError() const { return loadError_; }

    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool) {}
    virtual void viewDidAppear(bool) {}
    virtual void viewWillDisappear(bool) {}
    virtual void viewDidDisappear(bool) {}
    virtual void didReceiveMemoryWarning() {}
    // The screen's way back (Escape on the desktop, a script's "back"): presses it
    // and answers true, or false when the screen has none.
    virtual bool pressBack() { return false; }
    // Escape closes what is in front first: presses the frontmost shown control of
    // this screen that closes its pop-up and answers true, or answers false when no
    // pop-up of the screen is open (then the screen's own way back applies).
    bool closeFrontOverlay();

    bool isViewVisible() const { return appearance_ == Appearance::Appeared; }

    // Modal screens. A screen presents one screen at a time; while it or its
    // presented screen is in a transition further requests are refused (logged).
    void presentViewController(std::shared_ptr<ViewController> controller, bool animated,
                               std::function<void()> completion = nullptr);
    // Dismisses the screen this one presents (with everything it presents in
    // turn), or, when it presents nothing, this screen itself.
    void dismissViewController(bool animated, std::function<void()> completion = nullptr);
    ViewController* presentedViewController() const { return presented_.get(); }
    ViewController* presentingViewController() const { return presenting_; }
    bool isInTransition() const { return transitioning_; }

    virtual int supportedInterfaceOrientations() const { return kInterfaceOrientationMaskLandscapeRight; }
    virtual bool shouldAutorotate() const { return true; }
    virtual bool shouldAutorotateToInterfaceOrientation(int orientation) const {
        return orientation == kInterfaceOrientationLandscapeRight;
    }

    Responder* nextResponder() const override;

    // Objects a library attaches to the screen under a key of its own: owned by
    // the screen and gone with it (null when none is attached).
    const std::shared_ptr<void>& associatedObject(const std::string& key) const;
    void setAssociatedObject(const std::string& key, std::shared_ptr<void> object);

    // Appearance bookkeeping, driven by the view tree (and by containers).
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

private:
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
    friend class Window;

    // The view of this chain that sits directly in the window, and its window.
    View* presentationContext() const;
    ViewController* topPresented();
    static void runTransition(View& view, bool presenting, bool animated, std::function<void()> done);

    std::string layoutName_;
    std::shared_ptr<View> view_;
    std::string loadError_;
    bool loading_ = false;
    Appearance appearance_ = Appearance::Disappeared;
    bool appearanceAnimated_ = false;
    std::shared_ptr<ViewController> presented_;
    ViewController* presenting_ = nullptr;
    bool transitioning_ = false;
    std::map<std::string, std::shared_ptr<void>> associated_;
};

}  // namespace qm
