/*
 * Lays out one chat row by hand: layoutSubviews() derives the frames of text, bubble, date and
 * picture from the measured size of the text. setMessageSide() creates the three bubble images and
 * decides which way the row is mirrored; prepareForReuse() removes them, so a reused cell needs
 * that call again. The static cellHeightForMessage() measures with the same font and width as the
 * layout, so a table can size a row without a cell.
 */
#include "libs/chat/MessageCell.h"

#include <algorithm>

#include "libs/chat/ContactCell.h"
#include "ui/ImageAsset.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutBindings.h"
#include "ui/LayoutLoader.h"
#include "ui/RemoteImageView.h"
#include "ui/TextLayout.h"
#include "ui/TextView.h"

namespace qm {
namespace {

// Used both for measuring and for display. With two different fonts the text would wrap
// differently from the bubble computed for it.
const Font& messageFont() {
    static const Font font = Font{"Helvetica", MessageCell::kFontSize};
    return font;
}

struct BubbleImages {
    const char* middle;
    const char* left;
    const char* right;
};

BubbleImages imagesFor(int side) {
    // Any side other than kContactSide, including the initial -1, counts as the player's own, as
    // it does in layoutSubviews().
    if (side == MessageCell::kContactSide) return {"orange.png", "orangeleft.png", "orangeright.png"};
    return {"aqua.png", "aqualeft.png", "aquaright.png"};
}

float widthOf(const std::shared_ptr<ImageView>& view) { return view ? view->frame().size.width : 0; }

}  // namespace

MessageCell::MessageCell() : TableViewCell(TableViewCellStyle::Default, "messageCell") {}

const LayoutBindings& MessageCell::layoutBindings() const {
    static const LayoutBindings bindings = LayoutBindings()
                                               .outlet("avatar", &MessageCell::avatar)
                                               .outlet("messageView", &MessageCell::messageView)
                                               .outlet("messageDateLabel", &MessageCell::messageDateLabel)
                                               .optionalOutlet("messageLabel", &MessageCell::messageLabel);
    return bindings;
}

void MessageCell::registerCellClass() {
    LayoutLoader::registerViewClass("MessageCell", [] { return std::make_shared<MessageCell>(); });
}

Size MessageCell::messageSize(const std::string& text) {
    if (text.empty()) return {0, 0};
    return TextLayout::layout(text, messageFont(), kTextWidth, 0, LineBreakMode::WordWrap, kTextHeightLimit).size;
}

float MessageCell::cellHeightForMessage(const std::string& text) {
    float height = messageSize(text).height + 32;
    // A text 14 high gives 46 and so the minimum of 54; one 18 high gives 50 + 4 = 54, and one 30
    // high 62 + 4 = 66. The height therefore does not jump at the threshold.
    return height >= 50 ? height + 4 : 54;
}

std::string MessageCell::chatMessageDateFormatter(double secondsSince1970) {
    return ContactCell::contactMessageDateFormatter(secondsSince1970);
}

std::shared_ptr<ImageAsset> MessageCell::leftImage() {
    static const std::shared_ptr<ImageAsset> image = ImageAsset::named("orange.png");
    return image;
}

std::shared_ptr<ImageAsset> MessageCell::rightImage() {
    static const std::shared_ptr<ImageAsset> image = ImageAsset::named("aqua.png");
    return image;
}

void MessageCell::setMessageSide(int side) {
    // The side alone is not enough to skip the work: after reuse, or after setPosition(),
    // position_ may already match while no bubble exists.
    if (messageBackground_ && side == position_) return;
    removeBubble();
    position_ = side;
    BubbleImages images = imagesFor(side);
    // The bubble's corners keep their shape: the middle stretches after its 24 left and 15 top
    // points, the edges only in height, after their 15 top points.
    auto make = [&](const char* name, float leftCapWidth) {
        auto view = std::make_shared<ImageView>(ImageAsset::named(name));
        // The widths set here matter later: layoutSubviews() reads those of the two edges back
        // through widthOf() and keeps them, changing only position and height.
        view->setFrame({{0, 0}, view->sizeThatFits({0, 0})});
        view->setStretchCaps(leftCapWidth, kTopCapHeight);
        contentView()->addSubview(view);
        return view;
    };
    messageBackground_ = make(images.middle, kMiddleLeftCapWidth);
    messageBackgroundLeft_ = make(images.left, 0);
    messageBackgroundRight_ = make(images.right, 0);
    setNeedsLayout();
}

void MessageCell::removeBubble() {
    // Pointers to the members, so that reset() empties the members themselves and not copies.
    for (auto* view : {&messageBackground_, &messageBackgroundLeft_, &messageBackgroundRight_}) {
        if (*view) (*view)->removeFromSuperview();
        view->reset();
    }
}

void MessageCell::awakeFromNib() {
    TableViewCell::awakeFromNib();
    if (messageView) {
        // The text sits as in the phone's text view (8 above and below, 5 at the sides, which
        // is why the view is 10 wider than the text), lifted by 7 so that it starts 1 below
        // the bubble's top and ends within the bubble's height.
        messageView->setTextContainerInset(kTextContainerInset);
        messageView->setContentInset(kTextContentInset);
        messageView->setScrollEnabled(false);
        messageView->setShowsVerticalScrollIndicator(false);
        messageView->setShowsHorizontalScrollIndicator(false);
        messageView->setFont(messageFont());
        messageView->setUserInteractionEnabled(false);  // taps go to the table
    }
}

void MessageCell::setMessage(const std::string& text) {
    if (messageView) messageView->setText(text);
    // The new text changes the size of the bubble, which is measured only during layout.
    setNeedsLayout();
}

void MessageCell::setMessateDate(std::optional<double> date) {
    if (messageDateLabel) messageDateLabel->setText(date ? chatMessageDateFormatter(*date) : std::string());
    setNeedsLayout();
}

void MessageCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    // position_ keeps the old side; the missing bubble makes the next setMessageSide() rebuild
    // even for the same one.
    removeBubble();
}

void MessageCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    if (!messageView || !messageDateLabel || !avatar) return;
    const Size content = contentView()->bounds().size;
    const float W = content.width, H = content.height;
    const Size S = messageSize(messageView->text());
    const float E = S.height + 4;
    const bool contactSide = position_ == kContactSide;
    const float leftWidth = widthOf(messageBackgroundLeft_), rightWidth = widthOf(messageBackgroundRight_);

    messageView->label()->setTextAlignment(contactSide ? TextAlignment::Left : TextAlignment::Right);
    messageDateLabel->setTextAlignment(contactSide ? TextAlignment::Left : TextAlignment::Right);
    // For a contact text of 100 by 30 and a left edge 10 wide, the view is at x 54, 110 wide and
    // 34 high. Its inset of 5 starts the text at 59, beside the bubble's middle at 60.
    Rect text = contactSide ? Rect{{leftWidth + 44, 8}, {S.width + 10, E}}
                            : Rect{{W - (rightWidth + 56) - S.width, 6}, {S.width + 10, E}};
    messageView->setFrame(text);
    messageView->setContentOffset(messageView->minimumContentOffset());
    // The player's side, with a content width of 320, a right edge 10 wide and the same text: the
    // middle runs from 160 to 260 and the right edge to 270, which leaves 50 points for the
    // picture.
    float middleX = contactSide ? leftWidth + 50 : W - (rightWidth + 50) - S.width;
    // The three pieces are created and removed together, so one check covers them all.
    if (messageBackground_) {
        messageBackground_->setFrame({{middleX, text.origin.y}, {S.width, E}});
        messageBackgroundLeft_->setFrame({{middleX - leftWidth, text.origin.y}, {leftWidth, E}});
        messageBackgroundRight_->setFrame({{middleX + S.width, text.origin.y}, {rightWidth, E}});
        // Each piece goes behind the one before, so the middle ends up rearmost and all three lie
        // behind the text.
        for (const auto& piece : {messageBackgroundRight_, messageBackgroundLeft_, messageBackground_})
            contentView()->sendSubviewToBack(piece.get());
    }
    Size dateSize = messageDateLabel->sizeThatFits({W, H});
    // Date and picture are placed from the bottom up: with a height of 54 and a date 14 high, the
    // date starts at 35 and a picture 30 high above it at 5.
    float dateY = H - dateSize.height - 5;
    messageDateLabel->setFrame({{contactSide ? 45 : W - dateSize.width - 45, dateY}, dateSize});
    Size avatarSize = avatar->frame().size;
    avatar->setFrame({{contactSide ? 5 : W - avatarSize.width - 5, dateY - avatarSize.height}, avatarSize});
}

}  // namespace qm
