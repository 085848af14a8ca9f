// The layout check catches each kind of fault it looks for, on a small screen
// made for it, and finds nothing on the same screen without the fault.
#include "LayoutCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>

#include "libs/ads/AdMobBannerView.h"
#include "support/UiTest.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/ImageAsset.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/Window.h"

namespace qm {
namespace {

// Builds a small 568 by 320 screen known to have no fault, puts one fault or one harmless
// variation on it, and compares what the layout check reports. SetUp makes the window's screen, a
// test adds views to it through button() or by hand, and look() runs a new check over the whole
// window and returns its findings. The tests count findings exactly where they can, so they rely
// on the plain screen giving none. Order matters throughout: a view added later lies in front, and
// several tests differ only in that. BandedMap adds a scrolled area for the tests of content at
// rest, and the last test filters findings through allowances.
class LayoutCheckTest : public test::UiTest {
public:
    // A plain screen: a back button at the top left and a title that fits.
    void SetUp() override {
        UiTest::SetUp();
        // EachFaultIsFoundWithItsViewAndKind calls SetUp again on the same object for each case,
        // so names asked for by one case would otherwise be reported in the next.
        requested.clear();
        screen = std::make_shared<View>(Rect{{0, 0}, {568, 320}});
        window->addSubview(screen);
        back = button("bt_back", {{8, 8}, {80, 36}});
        auto title = std::make_shared<Label>(Rect{{150, 10}, {268, 30}});
        title->setOutletName("lb_title");
        title->setFont(Font::named("Arvo-Bold", 17));
        title->setText("MISSION");
        screen->addSubview(title);
    }
    // A button the player sees (a coloured plate).
    std::shared_ptr<Button> button(const std::string& name, Rect frame, View* into = nullptr) {
        // The frame is in the coordinates of `into`, or of the screen when that is null. The
        // opaque plate matters: a button without it is an unseen tap area, which the overlap tests
        // treat differently.
        auto b = std::make_shared<Button>(frame);
        b->setOutletName(name);
        b->setBackgroundColor({0.2f, 0.3f, 0.5f, 1});
        (into ? into : screen.get())->addSubview(b);
        return b;
    }
    std::vector<test::LayoutFinding> look(const std::vector<const View*>& inView = {}, const View* popUp = nullptr) {
        // A check gathers findings for as long as it lives, so each call starts a new one; a test
        // can look, change the screen and look again. The requested names must be noted before
        // finish(), which reports those the asset list lacks.
        test::LayoutCheck check;
        for (const std::string& name : requested) check.noteRequest(name);
        check.look("fixture", *window, inView, popUp);
        check.finish("fixture");
        return check.findings();
    }
    // Puts findings on one line, such as "overlapping buttons (bt_back) ". No findings give an
    // empty string, so comparing with "" both asserts a faultless screen and prints the faults
    // when it fails.
    static std::string kinds(const std::vector<test::LayoutFinding>& found) {
        std::string out;
        for (const auto& f : found) out += f.kind + " (" + f.view + ") ";
        return out;
    }

    // BandedMap stands outside the fixture's class and reaches the window through this.
    Window& theWindow() { return *window; }

    std::shared_ptr<View> screen;
    std::shared_ptr<Button> back;
    std::vector<std::string> requested;
};

// The exact counts in the other tests depend on this: a fault in the plain screen itself would be
// added to theirs.
TEST_F(LayoutCheckTest, ThePlainScreenHasNoFault) { EXPECT_EQ(kinds(look()), ""); }

TEST_F(LayoutCheckTest, AnImageViewShowingNothingIsAMissingImage) {
    auto blank = std::make_shared<ImageView>();
    blank->setFrame({{300, 100}, {64, 64}});
    blank->setOutletName("im_weapon");
    screen->addSubview(blank);
    auto found = look();
    ASSERT_EQ(found.size(), 1u) << kinds(found);
    EXPECT_EQ(found[0].kind, "missing image");
    EXPECT_EQ(found[0].view, "im_weapon");
    EXPECT_EQ(found[0].detail, "shows no picture");
    // A picture, a colour of its own or being hidden is no fault.
    writeImage("scope.png", 8, 8);
    // Each mend has to be enough by itself, so the loop body first puts the view back to its
    // faulty state: no picture, a clear background, not hidden. Without that, the picture set in
    // the first pass would still be there when the colour is tried.
    for (const std::function<void()>& mend : std::vector<std::function<void()>>{
             [&] { blank->setImage(ImageAsset::named("scope.png")); },
             [&] { blank->setBackgroundColor({0.2f, 0.6f, 0.2f, 1}); }, [&] { blank->setHidden(true); }}) {
        blank->setImage(nullptr);
        blank->setBackgroundColor({0, 0, 0, 0});
        blank->setHidden(false);
        mend();
        EXPECT_EQ(kinds(look()), "");
    }
}

TEST_F(LayoutCheckTest, EachFaultIsFoundWithItsViewAndKind) {
    struct Case {
        const char* fault;
        // The lambdas capture nothing and get the fixture as a LayoutCheckTest&. TEST_F's body
        // belongs to a derived class, which could not reach protected members through such a
        // reference, so the members they use have to be public.
        std::function<void(LayoutCheckTest&)> make;
        const char* kind;
        const char* view;
    };
    // Each case must raise exactly one finding, so its views are placed clear of everything else.
    // In the first, bt_shop spans x 60 to 140 and y 20 to 56, bt_back x 8 to 88 and y 8 to 44:
    // they share 28 by 24 points, and the finding names bt_back.
    const Case cases[] = {
        {"a button over another", [](LayoutCheckTest& t) { t.button("bt_shop", {{60, 20}, {80, 36}}); },
         "overlapping buttons", "bt_back"},
        {"a text wider than its label",
         [](LayoutCheckTest& t) {
             auto label = std::make_shared<Label>(Rect{{150, 100}, {120, 24}});
             label->setOutletName("lb_more");
             label->setFont(Font::named("Arvo-Bold", 17));
             label->setText("MORE CHAPTERS SOON");
             t.screen->addSubview(label);
         },
         "cut label", "lb_more"},
        {"a font much higher than its label",
         [](LayoutCheckTest& t) {
             // The label is 300 points wide for two digits, so only the height, 46 point type in
             // 18 points, can be at fault.
             auto label = std::make_shared<Label>(Rect{{150, 100}, {300, 18}});
             label->setOutletName("lb_score");
             label->setFont(Font::named("Arvo-Bold", 46));
             label->setText("12");
             t.screen->addSubview(label);
         },
         "cut label", "lb_score"},
        {"a button partly beyond the right edge", [](LayoutCheckTest& t) { t.button("bt_shop", {{520, 270}, {80, 36}}); },
         "off screen", "bt_shop"},
        {"a picture missing from the asset list",
         [](LayoutCheckTest& t) {
             auto image = std::make_shared<ImageView>(ImageAsset::named("no_such_gun.png"));
             image->setFrame({{300, 100}, {64, 64}});
             image->setOutletName("im_gun");
             t.screen->addSubview(image);
         },
         "missing image", "im_gun"},
        {"a picture asked for by name that the asset list lacks",
         [](LayoutCheckTest& t) { t.requested = {"bt_play.png", "walking_1024.png", "weapon_made_up.png"}; },
         "missing image", "(asked for by name)"},
        {"a pop-up that lets a tap through to the button behind it",
         [](LayoutCheckTest& t) {
             // The panel is not modal and covers x 134 to 434, so a tap on bt_back, which ends at
             // x 88, still arrives. The panel's own bt_close, at (144, 52) on the screen, must not
             // be reported.
             auto panel = std::make_shared<View>(Rect{{134, 42}, {300, 236}});
             panel->setOutletName("vi_popup");
             t.screen->addSubview(panel);
             t.button("bt_close", {{10, 10}, {40, 40}}, panel.get());
         },
         "tap through", "bt_back"},
        {"a label of the screen behind laid over the pop-up",
         [](LayoutCheckTest& t) {
             auto panel = std::make_shared<View>(Rect{{134, 42}, {300, 236}});
             panel->setOutletName("vi_popup");
             panel->setModal(true);
             t.screen->addSubview(panel);
             // Lies wholly inside the panel's area, y 250 to 270 within 42 to 278, and is added to
             // the screen after it, so it is drawn on top.
             auto hint = std::make_shared<Label>(Rect{{150, 250}, {200, 20}});
             hint->setOutletName("lb_hint");
             hint->setFont(Font::named("Arvo-Bold", 12));
             hint->setText("RECALIBRATE");
             // Keeps the label out of the way of taps, so that the case is about drawing alone.
             hint->setUserInteractionEnabled(false);
             t.screen->addSubview(hint);
         },
         "drawn over pop-up", "lb_hint"},
        {"a pop-up panel the screen shows through",
         [](LayoutCheckTest& t) {
             auto panel = std::make_shared<View>(Rect{{134, 42}, {300, 236}});
             panel->setOutletName("vi_popup");
             // An alpha of 0.98 already counts as see-through. The panel starts at y 42, just
             // under the title's frame, which ends at 40, so no text lies beneath it to add a
             // second finding.
             panel->setBackgroundColor({0.06f, 0.1f, 0.08f, 0.98f});
             panel->setModal(true);
             t.screen->addSubview(panel);
         },
         "see-through pop-up", "vi_popup"},
        {"a text smaller than a player reads",
         [](LayoutCheckTest& t) {
             auto label = std::make_shared<Label>(Rect{{400, 60}, {140, 30}});
             label->setOutletName("lb_ranking");
             label->setFont(Font::named("Arvo", 6.5f));
             label->setText("WORLD 200");
             t.screen->addSubview(label);
         },
         "small text", "lb_ranking"},
        {"a status line across a column of statistics",
         [](LayoutCheckTest& t) {
             // Both texts are left-aligned, so "28" starts at x 152 and the status only 8 points
             // further on, at 160, across the digits. The 16 point figure in a 13 point high label
             // must not count as cut as well.
             for (const auto& [text, frame, align] :
                  {std::tuple{"28", Rect{{152, 118}, {50, 13}}, TextAlignment::Left},
                   std::tuple{"Checking online players...", Rect{{160, 112}, {300, 30}}, TextAlignment::Left}}) {
                 auto label = std::make_shared<Label>(frame);
                 // `text` is a const char*, so it is made a string first; == on the bare pointers
                 // would compare addresses.
                 label->setOutletName(std::string(text) == "28" ? "lb_firepower" : "lb_status");
                 label->setFont(Font::named("Arvo", 16));
                 label->setTextAlignment(align);
                 label->setText(text);
                 t.screen->addSubview(label);
             }
         },
         "overlapping text", "lb_status"},
        {"a text of a pop-up over a text behind it, only a dimmed screen between",
         [](LayoutCheckTest& t) {
             auto dim = std::make_shared<View>(Rect{{0, 0}, {568, 320}});
             dim->setOutletName("vi_popup");
             // Fills the whole screen, unlike the panel of the see-through case, and its alpha of
             // 0.9 must raise no see-through finding; only the text seen through it counts.
             dim->setBackgroundColor({0.06f, 0.08f, 0.1f, 0.9f});
             dim->setModal(true);
             t.screen->addSubview(dim);
             auto paused = std::make_shared<Label>(Rect{{184, 14}, {200, 40}});
             paused->setOutletName("lb_paused");
             paused->setFont(Font::named("Arvo-BoldItalic", 30));
             paused->setText("PAUSED");
             dim->addSubview(paused);
         },
         "text over text", "lb_paused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // The framework has already run SetUp once and will run TearDown after the body. Tearing
        // down first and then setting up keeps the two paired for every case, and gives each a new
        // screen.
        TearDown();
        SetUp();
        c.make(*this);
        const View* popUp = nullptr;
        // Only the screen's direct subviews are searched, so a case with a pop-up must add it
        // there under the name "vi_popup". For the other cases popUp stays null.
        for (const auto& sub : screen->subviews())
            if (sub->outletName() == "vi_popup") popUp = sub.get();
        const auto found = look({}, popUp);
        // A wrong count ends the whole test here, as found[0] may not exist; the cases after it
        // are then not run.
        ASSERT_EQ(found.size(), 1u) << kinds(found);
        EXPECT_EQ(found[0].kind, c.kind);
        EXPECT_EQ(found[0].view, c.view);
        EXPECT_EQ(found[0].screen, "fixture");
    }
}

TEST_F(LayoutCheckTest, AnOpaquePanelOfThePopUpHidesTheTextBehindIt) {
    auto dim = std::make_shared<View>(Rect{{0, 0}, {568, 320}});
    dim->setBackgroundColor({0.06f, 0.08f, 0.1f, 0.9f});
    dim->setModal(true);
    screen->addSubview(dim);
    // The panel's corner (172, 6) plus the label's (12, 8) puts PAUSED at (184, 14), the same
    // place as in the "text over text" case. The opaque panel between the texts is the difference
    // that clears the fault.
    auto panel = std::make_shared<View>(Rect{{172, 6}, {224, 100}});
    panel->setBackgroundColor({0.11f, 0.14f, 0.19f, 1});
    dim->addSubview(panel);
    auto paused = std::make_shared<Label>(Rect{{12, 8}, {200, 40}});
    paused->setFont(Font::named("Arvo-BoldItalic", 30));
    paused->setText("PAUSED");
    panel->addSubview(paused);
    EXPECT_EQ(kinds(look({}, dim.get())), "");
}

TEST_F(LayoutCheckTest, AButtonInTheBannersBandIsFoundAndOneBesideItIsNot) {
    // The bottom banner's place, centred at the foot of the phone.
    screen->addSubview(std::make_shared<AdMobBannerView>(Rect{{124, 270}, {320, 50}}));
    // The banner spans x 124 to 444, so this button, starting at 450, stands 6 points clear of it.
    button("bt_shop", {{450, 276}, {112, 40}});
    EXPECT_EQ(kinds(look()), "");
    button("bt_weapons", {{356, 272}, {110, 40}});
    const auto found = look();
    // bt_weapons spans x 356 to 466 and so also runs 16 points into bt_shop. Other findings may
    // therefore come with this one, and it is searched for by kind instead of by count.
    const auto under = std::find_if(found.begin(), found.end(), [](const auto& f) { return f.kind == "under banner"; });
    ASSERT_NE(under, found.end()) << kinds(found);
    EXPECT_EQ(under->view, "bt_weapons");
}

TEST_F(LayoutCheckTest, AModalPopUpInFrontKeepsItsTaps) {
    auto panel = std::make_shared<View>(Rect{{134, 42}, {300, 236}});
    // Being modal is what stops the tap on bt_back, although that button lies outside the panel's
    // frame.
    panel->setModal(true);
    screen->addSubview(panel);
    EXPECT_EQ(kinds(look({}, panel.get())), "");
    // A button of the screen laid after the pop-up is in front of it: reached past it.
    button("bt_achievements", {{8, 226}, {140, 40}});
    // The button is reported once, as a tap reaching past the pop-up.
    const auto found = look({}, panel.get());
    ASSERT_EQ(found.size(), 1u) << kinds(found);
    EXPECT_EQ(found[0].kind, "tap through");
    EXPECT_EQ(found[0].view, "bt_achievements");
}

TEST_F(LayoutCheckTest, AFixedButtonOverScrolledContentCountsOnlyOverWhatTheScreenOpensOnto) {
    auto map = std::make_shared<ScrollView>(Rect{{0, 0}, {568, 320}});
    map->setContentSize({568, 1000});
    // Index 0 puts the map behind the title and the back button, which stay in front as fixed
    // views.
    screen->insertSubviewAtIndex(map, 0);
    auto cell4 = std::make_shared<View>(Rect{{20, 220}, {130, 100}});
    cell4->setOutletName("vi_chapter4");
    map->addSubview(cell4);
    // On the screen this is x 30 to 130, y 230 to 300, so bt_achievements, at x 8 to 148 and y 226
    // to 266, lies across it in both looks below. Only the inView list changes between them.
    button("bt_chapter4", {{10, 10}, {100, 70}}, cell4.get());
    button("bt_achievements", {{8, 226}, {140, 40}});
    EXPECT_EQ(kinds(look()), "") << "chapter 4 is not the one the map opens onto";
    // The cell is what is passed, and the button inside it then counts as brought into view.
    const auto found = look({cell4.get()});
    ASSERT_EQ(found.size(), 1u) << kinds(found);
    EXPECT_EQ(found[0].kind, "overlapping buttons");
    EXPECT_EQ(found[0].view, "bt_achievements");
}

// A map between a band of buttons at the top and a banner's band at the foot, scrolled so that
// chapter 4's row rests at the top of its area.
struct BandedMap {
    std::shared_ptr<ScrollView> area = std::make_shared<ScrollView>(Rect{{0, 52}, {480, 218}});
    std::shared_ptr<View> cell1 = std::make_shared<View>(Rect{{25, 60}, {130, 140}});
    std::shared_ptr<View> cell4 = std::make_shared<View>(Rect{{25, 220}, {130, 140}});
    // Adds the area to the fixture's screen, so it can be made only after SetUp. The views are
    // kept as members because look() must hand the same ones to the check.
    explicit BandedMap(LayoutCheckTest& t) {
        area->setContentSize({480, 1050});
        t.screen->insertSubviewAtIndex(area, 0);
        for (const auto& [cell, name] : {std::pair{cell1, "vi_chapter1"}, std::pair{cell4, "vi_chapter4"}}) {
            cell->setOutletName(name);
            area->addSubview(cell);
            // `name + 3` skips "vi_", so "vi_chapter4" gives the button "bt_chapter4".
            t.button(std::string("bt_") + (name + 3), {{5, 0}, {120, 96}}, cell.get());
        }
        // A cell's place on the screen is 52 + its y - 150. Chapter 4 then covers y 122 to 262,
        // wholly inside the area's 52 to 270, while chapter 1 covers -38 to 102 and is clipped at
        // the top.
        area->setContentOffset({0, 150});
    }
    std::vector<test::LayoutFinding> look(LayoutCheckTest& t) const {
        test::LayoutCheck check;
        check.look("fixture", t.theWindow());
        // Both calls add to the same check, so findings of the general look come before those of
        // the scrolled area.
        check.lookAtScrollArea("fixture", t.theWindow(), *area, {cell1.get(), cell4.get()});
        return check.findings();
    }
};

TEST_F(LayoutCheckTest, AScrolledAreaAtRestHasNothingFixedOverItAndKeepsItsContentIn) {
    BandedMap map(*this);
    EXPECT_EQ(kinds(map.look(*this)), "") << "the buttons and the map each in their own bands";

    // A banner laid over the foot of the area covers the resting chapter 4.
    auto banner = std::make_shared<View>(Rect{{124, 230}, {320, 50}});
    banner->setOutletName("vi_banner");
    banner->setBackgroundColor({0.13f, 0.15f, 0.2f, 1});
    // The banner covers y 230 to 280 and x 124 to 444. It meets the area's frame, and also chapter
    // 4's cell by 31 by 32 points, hence the two findings.
    screen->addSubview(banner);
    auto found = map.look(*this);
    ASSERT_EQ(found.size(), 2u) << kinds(found);
    EXPECT_EQ(found[0].kind, "over scroll area");
    EXPECT_EQ(found[1].kind, "covered content");
    EXPECT_EQ(found[1].view, "vi_banner");
    // Removed so that the next look tests the clipping alone.
    banner->removeFromSuperview();

    // A scroll view that does not clip draws chapter 1, scrolled above it, in the header.
    map.area->setClipsToBounds(false);
    found = map.look(*this);
    const auto out =
        std::find_if(found.begin(), found.end(), [](const auto& f) { return f.kind == "outside scroll area"; });
    ASSERT_NE(out, found.end()) << kinds(found);
    EXPECT_EQ(out->view, "bt_chapter1");
}

TEST_F(LayoutCheckTest, AnUnseenTapAreaBehindTheButtonsIsNoOverlapButOneInFrontIs) {
    // A screen-wide area that closes the screen when tapped beside its buttons, laid first.
    auto backdrop = std::make_shared<Button>(Rect{{0, 0}, {568, 320}});
    // Laid at index 0 it is behind every button, so although it covers them all it takes none of
    // their taps.
    screen->insertSubviewAtIndex(backdrop, 0);
    // A card that is tapped as a whole, with its own button on it.
    auto card = std::make_shared<View>(Rect{{300, 100}, {92, 110}});
    card->setOutletName("vi_card");
    screen->addSubview(card);
    auto cardArea = std::make_shared<Button>(Rect{{0, 0}, {92, 110}});
    card->addSubview(cardArea);
    // Added after cardArea, so it is in front of it and gets its own taps.
    button("bt_playCard", {{11, 78}, {70, 26}}, card.get());
    EXPECT_EQ(kinds(look()), "");

    // The same unseen area laid over half the back button takes its taps there.
    auto thief = std::make_shared<Button>(Rect{{8, 8}, {40, 36}});
    thief->setOutletName("bt_hidden");
    // Added last, it is in front and takes the left 40 of the back button's 80 points. It is as
    // unseen as the backdrop; the order alone makes it a fault.
    screen->addSubview(thief);
    const auto found = look();
    ASSERT_EQ(found.size(), 1u) << kinds(found);
    EXPECT_EQ(found[0].kind, "overlapping buttons");
}

TEST_F(LayoutCheckTest, AllowancesCoverTheirFindingsOnly) {
    button("bt_shop", {{60, 20}, {80, 36}});
    test::LayoutCheck check;
    check.look("map", *window);
    ASSERT_EQ(check.findings().size(), 1u);
    EXPECT_TRUE(check.unallowed({{"map", "overlapping buttons", "bt_back", "the two are one picture"}}).empty());
    // An allowance for another screen covers nothing here, even with "*" for kind and view, so the
    // finding is returned.
    EXPECT_EQ(check.unallowed({{"shop", "*", "*", "another screen"}}).size(), 1u);

    test::LayoutCheck onPhone;
    onPhone.look("map (phone)", *window);
    EXPECT_TRUE(onPhone.unallowed({{"map", "*", "bt_back", "on every form"}}).empty());
    EXPECT_EQ(onPhone.unallowed({{"map (tablet)", "*", "bt_back", "the other form"}}).size(), 1u);
    // The screen's name must match whole: "ma" is only the beginning of "map" and does not cover
    // it.
    EXPECT_EQ(onPhone.unallowed({{"ma", "*", "bt_back", "another screen's name"}}).size(), 1u);
}

}  // namespace
}  // namespace qm
