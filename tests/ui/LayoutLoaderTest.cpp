/*
 * Loads JSON layouts and checks how they are tied to their owners. An owner lists its outlets and
 * actions in its bindings; the loader builds the views, fills the outlets and connects the
 * actions, or gives back an error that names the fault. A sample screen with recorded calls serves
 * most of the tests, from a fixture folder or from text with one fault added to a valid base.
 * Loading starts when a screen's view is first needed, so the folder, idiom and file have to be in
 * place by then.
 */
#include "ui/LayoutLoader.h"

#include <gtest/gtest.h>

#include "support/UiTest.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutBindings.h"
#include "ui/ViewController.h"

namespace qm {
namespace {

// A screen with a few outlets and actions, as the game's screens declare them.
class SampleViewController : public ViewController {
public:
    SampleViewController() : ViewController("SampleViewController") {}
    const LayoutBindings& layoutBindings() const override {
        // Built on the first call and shared by all instances, which works because the table holds
        // pointers to members and not to an object's fields. The names in quotes are what a layout
        // file has to use. Except for lb_tip, a layout without one of these outlets fails to load.
        static const LayoutBindings bindings = LayoutBindings()
                                                   .outlet("lb_money", &SampleViewController::lb_money)
                                                   .outlet("im_weapon", &SampleViewController::im_weapon)
                                                   .outlet("bt_back", &SampleViewController::bt_back)
                                                   .outlet("buttonMoveLeft", &SampleViewController::buttonMoveLeft)
                                                   .outlet("vi_loading", &SampleViewController::vi_loading)
                                                   .optionalOutlet("lb_tip", &SampleViewController::lb_tip)
                                                   .action("goBack", &SampleViewController::goBack)
                                                   .action("moveLeft", &SampleViewController::moveLeft)
                                                   .action("stopMoveLeft", &SampleViewController::stopMoveLeft);
        return bindings;
    }
    // An action may take the sender or nothing, as moveLeft does; both kinds are bound in the same
    // way.
    void goBack(View* sender) {
        calls.push_back("goBack");
        lastSender = sender;
    }
    void moveLeft() { calls.push_back("moveLeft"); }
    void stopMoveLeft() { calls.push_back("stopMoveLeft"); }

    std::shared_ptr<Label> lb_money;
    std::shared_ptr<ImageView> im_weapon;
    std::shared_ptr<Button> bt_back;
    std::shared_ptr<Button> buttonMoveLeft;
    std::shared_ptr<View> vi_loading;
    std::shared_ptr<Label> lb_tip;
    std::vector<std::string> calls;
    // Does not own the view; it is only compared with a pointer to the button.
    View* lastSender = nullptr;
};

// The sample's outlets, minus one or with a twist, for the error cases.
const char* kValid = R"({"objects": [{"class": "View", "outlet": "view", "subviews": [
    {"class": "Label", "outlet": "lb_money"}, {"class": "ImageView", "outlet": "im_weapon"},
    {"class": "Button", "outlet": "bt_back", "action": "goBack"}, {"class": "Button", "outlet": "buttonMoveLeft"},
    {"class": "View", "outlet": "vi_loading"} %s ]}]})";

std::string sample(const std::string& extra) {
    std::string s = kValid;
    // The %s is a plain marker replaced here, not a printf format. The extra text follows the last
    // subview, so it has to start with a comma, or be empty for the valid layout. Without the
    // marker, replace would throw, as its position would be out of range.
    s.replace(s.find("%s"), 2, extra);
    return s;
}

class LayoutLoaderTest : public test::UiTest {};

TEST_F(LayoutLoaderTest, SampleLayoutBindsOutletsAndActions) {
    LayoutLoader::setLayoutFolder(QM_FIXTURE_DIR "/layouts");
    auto screen = std::make_shared<SampleViewController>();
    // Making the screen the root is what loads its view and binds the outlets read below.
    window->setRootViewController(screen);
    EXPECT_EQ(screen->loadError(), "");

    ASSERT_TRUE(screen->lb_money);
    EXPECT_EQ(screen->lb_money->superview(), screen->view().get());
    EXPECT_EQ(screen->lb_money->frame(), makeRect(20, 10, 200, 30));
    EXPECT_EQ(screen->lb_money->font(), (Font{"Arvo-BoldItalic", 18}));
    EXPECT_EQ(screen->lb_money->textAlignment(), TextAlignment::Right);
    EXPECT_EQ(screen->im_weapon->contentMode(), ContentMode::ScaleAspectFit);
    // A picture that cannot be found is logged but is no load error, so the screen remains usable.
    EXPECT_TRUE(screen->im_weapon->image()->isPlaceholder()) << "a missing picture still shows";
    EXPECT_TRUE(loggedErrorContaining("gun.png"));
    EXPECT_EQ(screen->bt_back->tag(), 7);
    // The two titles come from one button: highlighted has its own, while the current one is that
    // of the normal state.
    EXPECT_EQ(screen->bt_back->titleForState(ControlStateHighlighted), "Back!");
    EXPECT_EQ(screen->bt_back->currentTitle(), "Back");
    EXPECT_TRUE(screen->vi_loading->isHidden());
    ASSERT_EQ(screen->vi_loading->subviews().size(), 1u);
    EXPECT_NE(dynamic_cast<ActivityIndicatorView*>(screen->vi_loading->subviews()[0].get()), nullptr);
    ASSERT_TRUE(screen->lb_tip) << "an optional outlet the layout lacks gets a stand-in";
    EXPECT_EQ(screen->lb_tip->superview(), nullptr);

    tap({500, 290});
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"goBack"}));
    EXPECT_EQ(screen->lastSender, screen->bt_back.get());
    tap({40, 290});
    // The list goes on from the first tap. One tap on the second button calls two actions in
    // order, one for the press and one for its end.
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"goBack", "moveLeft", "stopMoveLeft"}));
}

TEST_F(LayoutLoaderTest, TabletLoadsTheIPadLayoutWhenThereIsOne) {
    LayoutLoader::setLayoutFolder(QM_FIXTURE_DIR "/layouts");
    device->setIdiom(Idiom::Tablet);
    // The tablet's file has iPad added to the name. Where there is none, as for the second name,
    // the plain one is used.
    EXPECT_EQ(LayoutLoader::fileFor("SampleViewController", Idiom::Tablet).filename(), "SampleViewControlleriPad.json");
    EXPECT_EQ(LayoutLoader::fileFor("Other", Idiom::Tablet).filename(), "Other.json");
    auto screen = std::make_shared<SampleViewController>();
    // Asking for the view loads it without a window, and by then the idiom has been set.
    EXPECT_EQ(screen->view()->frame(), makeRect(0, 0, 1024, 768));
    EXPECT_EQ(screen->lb_money->font().size, 35);
}

TEST_F(LayoutLoaderTest, BrokenLayoutsAreLoadErrorsNamingTheFault) {
    struct Case {
        const char* name;
        // Cases made by sample add a single faulty entry to a layout that is otherwise valid, so
        // the expected error cannot come from anything else. The first case leaves all outlets
        // out, and bt_back is the one it names.
        std::string json;
        // This is only a part of the message, searched for within the whole error, so wording
        // around it may change.
        const char* error;
    };
    const Case cases[] = {
        {"missing outlet", R"({"objects": [{"class": "View", "outlet": "view"}]})",
         "outlet \"bt_back\" of SampleViewController is not in the layout"},
        {"unknown outlet", sample(R"(, {"class": "Label", "outlet": "lb_nothing"})"),
         "no outlet \"lb_nothing\" on SampleViewController"},
        {"unknown action", sample(R"(, {"class": "Button", "action": "fly"})"),
         "no action \"fly\" on SampleViewController"},
        {"outlet of the wrong class", sample(R"(, {"class": "View", "outlet": "lb_tip"})"),
         "outlet \"lb_tip\" of SampleViewController needs a Label, the layout has a View"},
        {"same outlet twice", sample(R"(, {"class": "Label", "outlet": "lb_money"})"), "\"lb_money\" appears twice"},
        {"action on a plain view", sample(R"(, {"class": "View", "action": "goBack"})"), "only controls have actions"},
        {"unknown event", sample(R"(, {"class": "Button", "actions": [{"event": "shake", "action": "goBack"}]})"),
         "known \"event\""},
        {"unknown class", sample(R"(, {"class": "Spaceship"})"), "unknown class \"Spaceship\""},
        {"unknown property", sample(R"(, {"class": "Label", "txet": "typo"})"), "unknown property \"txet\" for Label"},
        {"bad value", sample(R"(, {"class": "View", "frame": [1, 2, 3]})"), "\"frame\" needs [x, y, width, height]"},
        {"bad colour", sample(R"(, {"class": "View", "backgroundColor": "#12345"})"), "\"backgroundColor\" needs"},
        {"not JSON", R"({"objects": [{"class": "View", )", "not valid JSON"},
        {"no objects", R"([1, 2, 3])", "needs an \"objects\" list"},
        {"not an object", R"({"objects": [42]})", "each view is an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Errors of the previous case are dropped, as some texts are alike and an old entry could
        // satisfy the check on the log.
        errors.clear();
        writeLayout("SampleViewController", c.json);
        auto screen = std::make_shared<SampleViewController>();
        // A failed load still gives a view, so callers can go on; the fault is reported by
        // loadError and in the log.
        ASSERT_TRUE(screen->view());
        EXPECT_NE(screen->loadError().find(c.error), std::string::npos) << screen->loadError();
        EXPECT_NE(screen->loadError().find("SampleViewController.json"), std::string::npos);
        EXPECT_TRUE(loggedErrorContaining(c.error));
        // Nothing of the broken file is bound: every outlet is a detached stand-in.
        ASSERT_TRUE(screen->lb_money);
        EXPECT_EQ(screen->lb_money->superview(), nullptr);
        // A load is all or nothing: even the entries that came before the faulty one leave no
        // subview behind.
        EXPECT_TRUE(screen->view()->subviews().empty());
    }
}

TEST_F(LayoutLoaderTest, DeeplyNestedLayoutIsRefusedWithoutCrashing) {
    std::string json = R"({"objects": [)";
    for (int i = 0; i < 200; ++i) json += R"({"class": "View", "subviews": [)";
    // The closing brackets match the 200 openings, so the text is valid JSON and it is the depth
    // that is refused, not the syntax.
    for (int i = 0; i < 200; ++i) json += "]}";
    json += "]}";
    LayoutLoader::Result r = LayoutLoader::loadText(json, nullptr, "Deep.json");
    EXPECT_NE(r.error.find("nested too deeply"), std::string::npos) << r.error;
    // A failed result carries no half-built roots.
    EXPECT_TRUE(r.roots.empty());
}

TEST_F(LayoutLoaderTest, LayoutWithAnExplicitOwnerReturnsItsRootObjects) {
    // Table cells load a layout for an owner of their choice and take its root objects.
    struct CellOwner : LayoutOwner {
        // An owner needs only the bindings, so a plain struct will do and no view controller is
        // involved.
        const LayoutBindings& layoutBindings() const override {
            static const LayoutBindings b = LayoutBindings().outlet("cellTitle", &CellOwner::cellTitle);
            return b;
        }
        std::shared_ptr<Label> cellTitle;
    } owner;
    LayoutLoader::Result r = LayoutLoader::loadText(
        R"({"objects": [{"class": "View", "frame": [0, 0, 300, 44],
                         "subviews": [{"class": "Label", "outlet": "cellTitle", "text": "Chapter 1"}]},
                        {"class": "Button", "frame": [0, 0, 20, 20]}]})",
        &owner, "Cell.json");
    ASSERT_TRUE(r.ok()) << r.error;
    // Root objects come back in the order of the file, and the outlet is found although it sits
    // below the first root.
    ASSERT_EQ(r.roots.size(), 2u);
    EXPECT_EQ(r.roots[1]->className(), std::string("Button"));
    ASSERT_TRUE(owner.cellTitle);
    EXPECT_EQ(owner.cellTitle->text(), "Chapter 1");
    EXPECT_EQ(owner.cellTitle->superview(), r.roots[0].get());
}

TEST_F(LayoutLoaderTest, ActionsAreDisconnectedWhenTheOwnerGoes) {
    writeLayout("SampleViewController", sample(""));
    auto screen = std::make_shared<SampleViewController>();
    screen->view();
    // This pointer keeps the button alive past its screen, as happens when something else still
    // holds a view.
    std::shared_ptr<Button> button = screen->bt_back;
    EXPECT_TRUE(button->hasActionsFor(ControlEventTouchUpInside));
    // The screen has no other owner, so it is destroyed here, and its actions have to leave the
    // button with it. Otherwise the next event would call a method on an object that is gone.
    screen.reset();
    EXPECT_FALSE(button->hasActionsFor(ControlEventTouchUpInside));
    button->sendActionsForControlEvents(ControlEventTouchUpInside);  // nothing to call into
}

TEST_F(LayoutLoaderTest, GameViewClassesCanBeRegistered) {
    struct BannerContainerView : View {
        const char* className() const override { return "BannerContainerView"; }
    };
    // The name given here is what "class" in a layout refers to, and the function makes a new view
    // for each use. It has to be registered before the layout is loaded, since an unknown class is
    // a load error.
    LayoutLoader::registerViewClass("BannerContainerView", [] { return std::make_shared<BannerContainerView>(); });
    LayoutLoader::Result r = LayoutLoader::loadText(R"({"objects": [{"class": "BannerContainerView"}]})", nullptr, "x");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.roots[0]->className(), std::string("BannerContainerView"));
}

TEST_F(LayoutLoaderTest, LayoutNamesCannotLeaveTheLayoutFolder) {
    // The argument is the name of a layout and not a path, so parent steps in it make the result a
    // failure.
    EXPECT_FALSE(LayoutLoader::load("../../etc/passwd", nullptr).ok());
}

}  // namespace
}  // namespace qm
