#pragma once
#include <memory>
#include <optional>
#include <string>

#include "ui/ScrollView.h"
#include "ui/TableViewCell.h"

namespace qm {

class ImageAsset;
class ImageView;
class Label;
class RemoteImageView;
class TextView;

// One speech bubble of a conversation (layout "MessageView"): the speaker's
// picture, the text in a bubble of three stretched pieces, and the date. The
// contact's messages (side 1) sit on the left in orange, the player's own on
// the right in aqua.
class MessageCell : public TableViewCell {
public:
    static constexpr int kContactSide = 1;
    static constexpr int kOwnSide = 0;
    static constexpr float kTextWidth = 220;
    static constexpr float kTextHeightLimit = 2000;
    static constexpr float kFontSize = 12;
    // The message's text view: room around its text, and the content inset that lifts it.
    static constexpr EdgeInsets kTextContainerInset{8, 5, 8, 5};
    static constexpr EdgeInsets kTextContentInset{-7, 0, 0, 0};
    // The bubble pictures' caps: the middle keeps 24 points on the left, all three 15 on top.
    static constexpr float kMiddleLeftCapWidth = 24;
    static constexpr float kTopCapHeight = 15;

    MessageCell();
    const char* className() const override { return "MessageCell"; }
    const LayoutBindings& layoutBindings() const override;
    static void registerCellClass();
    void awakeFromNib() override;

    // The row height for a message text: its wrapped height plus 32, plus 4 once
    // that reaches 50; never below 54.
    static float cellHeightForMessage(const std::string& text);
    // The text's wrapped size within 220 by 2000 in the cell's font.
    static Size messageSize(const std::string& text);
    // "MMMM d, yyyy hh:mm a" in the device's time zone.
    static std::string chatMessageDateFormatter(double secondsSince1970);
    static std::shared_ptr<ImageAsset> leftImage();
    static std::shared_ptr<ImageAsset> rightImage();

    void setMessageSide(int side);
    void setMessage(const std::string& text);
    // Seconds since 1970; none leaves the date empty.
    void setMessateDate(std::optional<double> date);
    void prepareForReuse() override;
    void layoutSubviews() override;

    int position() const { return position_; }
    void setPosition(int position) { position_ = position; }
    const std::shared_ptr<ImageView>& messageBackground() const { return messageBackground_; }
    const std::shared_ptr<ImageView>& messageBackgroundLeft() const { return messageBackgroundLeft_; }
    const std::shared_ptr<ImageView>& messageBackgroundRight() const { return messageBackgroundRight_; }

    // From the layout.
    std::shared_ptr<RemoteImageView> avatar;
    std::shared_ptr<TextView> messageView;
    std::shared_ptr<Label> messageDateLabel;
    std::shared_ptr<Label> messageLabel;  // in the layout only

private:
    void removeBubble();

    int position_ = -1;
    std::shared_ptr<ImageView> messageBackground_;
    std::shared_ptr<ImageView> messageBackgroundLeft_;
    std::shared_ptr<ImageView> messageBackgroundRight_;
};

}  // namespace qm
