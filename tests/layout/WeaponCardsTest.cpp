// The weapon cards of the armoury, the story weapon screen and the weapon choice
// before a chapter, on the phone and the tablet, with the art made at build time:
// each card shows its own weapon's picture clear of its texts, and its heading
// sits inside the card.
#include <gtest/gtest.h>

#include <set>

#include "core/Paths.h"
#include "game/screens/menus/ModeViewController.h"
#include "game/screens/shop/WeaponsViewController.h"
#include "game/screens/shop/WeaponsViewController2.h"
#include "game/support/Utils.h"
#include "platform/Device.h"
#include "support/GameScreenTest.h"
#include "ui/Button.h"
#include "ui/ImageAsset.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace qm {
namespace {

class WeaponCardsTest : public test::GameScreenTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        if (GetParam()) {
            device->setIdiom(Idiom::Tablet);
            device->setModel("iPad3,4");
            device->setScreenSizeInPoints({1024, 768});
        }
        const std::filesystem::path art = Paths::shared().generated() / "images";
        ImageAsset::setImageFolders({art});
        Utils::setImageFolders({art});
    }
};

// The cards under view: the views whose first subview is their panel "bt_back_<weapon>".
void collectCards(View& view, std::vector<View*>& cards) {
    const auto& subviews = view.subviews();
    if (!subviews.empty() && subviews.front()->outletName().rfind("bt_back_", 0) == 0) cards.push_back(&view);
    for (const auto& child : subviews) collectCards(*child, cards);
}

bool overlap(const Rect& a, const Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

void checkCards(const std::string& screen, View& root) {
    std::vector<View*> cards;
    collectCards(root, cards);
    ASSERT_GE(cards.size(), 13u) << screen;
    std::set<std::string> pictures;
    for (View* card : cards) {
        const std::string where = screen + " " + card->subviews().front()->outletName();
        const Size size = card->bounds().size;
        const ImageView* picture = nullptr;
        std::vector<const Label*> labels;
        for (const auto& child : card->subviews()) {
            if (auto* image = dynamic_cast<const ImageView*>(child.get()); image && image->frame().size.width > size.width / 6)
                picture = image;
            if (auto* label = dynamic_cast<const Label*>(child.get()); label && !label->isHidden()) labels.push_back(label);
        }
        ASSERT_NE(picture, nullptr) << where << ": the card shows no weapon";
        ASSERT_TRUE(picture->image()) << where;
        EXPECT_FALSE(picture->image()->isPlaceholder()) << where << ": " << picture->image()->name() << " is not drawn";
        EXPECT_TRUE(pictures.insert(picture->image()->name()).second) << where << ": another card's picture";
        for (const Label* label : labels)
            EXPECT_FALSE(overlap(picture->frame(), label->frame())) << where << ": the picture runs into \"" << label->text() << "\"";
        // The heading keeps clear of the card's edge and its corners.
        ASSERT_FALSE(labels.empty()) << where;
        const Rect heading = labels.front()->frame();
        const float margin = 0.04f * size.height;
        EXPECT_GE(heading.minX(), margin) << where << ": \"" << labels.front()->text() << "\"";
        EXPECT_GE(heading.minY(), margin) << where << ": \"" << labels.front()->text() << "\"";
        EXPECT_LE(heading.maxX(), size.width - margin) << where << ": \"" << labels.front()->text() << "\"";
    }
}

TEST_P(WeaponCardsTest, EachCardShowsItsOwnWeaponAndKeepsItsHeadingInside) {
    auto armoury = std::make_shared<WeaponsViewController>();
    checkCards("armoury", *armoury->view());
    checkCards("story weapons", *WeaponsViewController2::sharedWeaponsViewController2()->view());
    checkCards("weapon choice", *ModeViewController::sharedModeViewController()->view());
}

INSTANTIATE_TEST_SUITE_P(Forms, WeaponCardsTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "tablet" : "phone"; });

}  // namespace
}  // namespace qm
