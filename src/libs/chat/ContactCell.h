#pragma once
#include <memory>
#include <optional>
#include <string>

#include "libs/chat/ContactCellProtocol.h"
#include "ui/TableViewCell.h"

namespace qm {

class Button;
class ImageView;
class Label;
class LongPressGestureRecognizer;
class RemoteImageView;
class ViewController;

// The chat library's default contact row (layout "ContactCell"):
// the avatar ("face.png" until the picture arrives), name, last message and its
// date, and a presence icon (blue online, red offline) that blinks with yellow
// while a message waits. A long press reveals the delete button in its place.
class ContactCell : public TableViewCell, public ContactCellProtocol {
public:
    static constexpr const char* kOnlineIcon = "talk-blue-icon.png";
    static constexpr const char* kOfflineIcon = "talk-red-icon.png";
    static constexpr const char* kBlinkIcon = "talk-yellow-icon.png";
    static constexpr const char* kAvatarPlaceholder = "face.png";
    static constexpr double kLongPressDuration = 0.5;

    ContactCell();
    const char* className() const override { return "ContactCell"; }
    const LayoutBindings& layoutBindings() const override;
    void awakeFromNib() override;
    static void registerCellClass();

    // "MMMM d, yyyy hh:mm a" in the device's time zone.
    static std::string contactMessageDateFormatter(double secondsSince1970);

    void handleLongPress();
    void deleteContact();

    // ContactCellProtocol
    void setContactInfo(const std::shared_ptr<Contact>& contact) override;
    void didChangeContactStatus(ContactListViewController& list) override;
    const std::shared_ptr<Contact>& contact() const override { return contact_; }
    void setContact(std::shared_ptr<Contact> contact) override { contact_ = std::move(contact); }
    std::shared_ptr<ImageView> avatar() const override;
    void setAvatar(std::shared_ptr<ImageView> avatar) override;
    ContactListViewController* contactListViewController() const override;
    void setContactListViewController(ContactListViewController* list) override;
    void setLastMessageWithDate(const std::string& text, std::optional<double> date) override;
    void endEdit() override;
    void startBlinking() override;
    void stopBlinking() override;

    void prepareForReuse() override;
    bool blinking() const { return blinking_; }
    bool isEditingRow() const;

    std::shared_ptr<RemoteImageView> avatarView;
    std::shared_ptr<Label> nameLabel, lastMessageLabel, lastMessageDateLabel;
    std::shared_ptr<ImageView> statusImage;
    std::shared_ptr<Button> deleteButton;

private:
    void initialize();
    void setBlinkPartner(const char* icon, double cycle);

    std::shared_ptr<Contact> contact_;
    bool blinking_ = false;
    std::weak_ptr<ViewController> list_;
    std::shared_ptr<LongPressGestureRecognizer> longPress_;
    bool initialized_ = false;
};

}  // namespace qm
