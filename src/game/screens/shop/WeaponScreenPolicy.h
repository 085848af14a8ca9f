#pragma once
#include <memory>
#include <optional>
#include <string>

namespace qm {

class Button;
class ImageView;
class Label;
class View;

// The views of one weapon's panel on a weapon screen, by the panel name of the
// weapon catalogue: vi_NAME, bt_NAME, bt_back_NAME, lb_equipped_NAME,
// lb_description_NAME, lb_price_NAME, im_price_NAME. A screen without the
// panel leaves them empty.
struct WeaponPanel {
    std::shared_ptr<View> vi;
    std::shared_ptr<Button> bt, bt_back;
    std::shared_ptr<Label> lb_equipped, lb_description, lb_price;
    std::shared_ptr<ImageView> im_price;
};

// What each screen that shows the weapons does its own way: how a weapon's
// button and price look, whether a coin-priced weapon must be bought before it
// is used, which store words it buys, how it marks a chapter's weapons and what
// equipping leads to. One instance per member screen.
class WeaponScreenPolicy {
public:
    enum class Member {
        Story,         // the story weapon screen
        FirstVariant,  // the weapon screen the map opens
        ModeChoice,    // the weapon choice before a chapter
        BonusShop,     // the bonus round's discounted weapon shop
        ResultOffer,   // the result screen's weapon offer
    };
    enum class ChapterCheck {
        FirstAccepted,          // the store guns and the first accepted coin-priced gun
        EveryAcceptedAndScroll  // every accepted gun in front of the blocker, the list scrolled to them
    };

    static const WeaponScreenPolicy& forMember(Member member);

    Member member() const { return member_; }
    // A coin-priced weapon is used without owning or paying for it.
    bool equipsWithoutBuying() const { return member_ == Member::ModeChoice; }
    // The store guns may be bought with the gift-card and offer words.
    bool buysGiftCardAndOfferWords() const { return member_ == Member::Story || member_ == Member::ModeChoice; }
    ChapterCheck chapterCheck() const {
        return member_ == Member::FirstVariant ? ChapterCheck::EveryAcceptedAndScroll : ChapterCheck::FirstAccepted;
    }
    // The requirement line shows the chapter's text (the weapon choice leaves it empty).
    bool showsRequirementText() const { return member_ != Member::ModeChoice; }
    // Equipping goes on into the chapter or the mission (the result screen only saves).
    bool equipGoesOn() const { return member_ != Member::ResultOffer; }

    // One weapon's button, its panel's background button and its equipped label.
    void updateButton(Button* button, Button* background, Label* equipped, bool owned, int aim, int equippedAim) const;
    // One weapon's price label and coin icon (either may be missing); no text: no price known.
    void updatePrice(Label* price, ImageView* coin, bool owned, const std::optional<std::string>& text) const;

private:
    explicit WeaponScreenPolicy(Member member) : member_(member) {}
    Member member_;
};

}  // namespace qm
