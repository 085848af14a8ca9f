#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/RunLoop.h"
#include "core/Value.h"
#include "libs/chat/ContactCellProtocol.h"
#include "ui/TableViewCell.h"

namespace qm {

class Button;
class ImageView;
class Label;
class MultiplayerContactListViewController;
class RemoteImageView;
class View;

// One row of the friend list (layout "MultiplayerContactView", "...iPad" on a
// tablet): the friend's picture, name (pulsing while a message is unread),
// trophies from the ranking server, the last message, and the challenge button:
// enabled for an online friend without a pending challenge, hidden while one is
// pending, dimmed offline. A swipe over the row of an added friend reveals the
// delete button in its place for 4 s.
class MultiplayerContactCell : public TableViewCell, public ContactCellProtocol {
public:
    static constexpr double kOldMessageAge = 43200;  // 12 hours
    static constexpr double kDeleteButtonTime = 4.0;
    static constexpr double kFadeDuration = 0.3;
    static constexpr double kBlinkDuration = 0.3;
    static constexpr float kOfflineAlpha = 0.2f;
    static constexpr const char* kAvatarPlaceholder = "Avatar_generico.png";

    MultiplayerContactCell();
    ~MultiplayerContactCell() override;
    const char* className() const override { return "MultiplayerContactCell"; }
    const LayoutBindings& layoutBindings() const override;
    void awakeFromNib() override;
    static void registerCellClass();

    // ContactCellProtocol
    void setContactInfo(const std::shared_ptr<Contact>& contact) override;
    void didChangeContactStatus(ContactListViewController& list) override;
    const std::shared_ptr<Contact>& contact() const override { return contact_; }
    void setContact(std::shared_ptr<Contact> contact) override { contact_ = std::move(contact); }
    std::shared_ptr<ImageView> avatar() const override;
    void setAvatar(std::shared_ptr<ImageView> avatar) override;
    ContactListViewController* contactListViewController() const override;
    void setContactListViewController(ContactListViewController* list) override;
    // date: seconds since 1970. More than 12 h away from now: the text goes to the
    // date label; otherwise the message label reads "HH:mm: text".
    void setLastMessageWithDate(const std::string& text, std::optional<double> date) override;
    void endEdit() override;
    void startBlinking() override;
    void stopBlinking() override;

    void clearMessage();
    void handleContactChallengeChangeStatus() { configureChallengeButton(); }
    void configureChallengeButton();
    void updateTrophies();
    void forceUpdate();
    void reset();
    void prepareForReuse() override;
    void setStatus(int) {}

    // The challenge button's and the delete button's actions.
    void sendInvite();
    void deleteUser();
    // A swipe over the row: reveals the delete button, or hides it again.
    void didSwipe();
    void removeDeleteButton();
    void doAnimationFinalButtonDeleteAlphaOtherButtonAlphaWithTime(float deleteAlpha, float otherAlpha, double time);

    bool blinking() const { return blinking_; }
    bool isShowingDeleteButton() const { return isShowingDeleteButton_; }
    bool hasPendingDeleteButtonRemoval() const { return removeTimer_ != 0; }
    // "HH:mm" of a time (seconds since 1970), in the device's time zone.
    static std::string contactMessageDateFormatterInstance(double secondsSince1970);

    std::shared_ptr<RemoteImageView> avatarView;
    std::shared_ptr<ImageView> imageViewTrophy;
    std::shared_ptr<Label> nameLabel, labelChallenge, labelTrophies, lastMessageLabel, lastMessageDateLabel;
    std::shared_ptr<Button> actionButton, deleteButton;
    std::shared_ptr<View> viewChallenge;

private:
    void initialize();
    MultiplayerContactListViewController* list() const;
    void trophiesAnswered(const std::optional<Value>& record, const std::optional<std::string>& error);
    void cancelRemoval();

    std::shared_ptr<Contact> contact_;
    std::weak_ptr<ViewController> list_;
    bool blinking_ = false;
    bool isShowingDeleteButton_ = false;
    TimerId removeTimer_ = 0;
    uint64_t trophyGeneration_ = 0;  // a newer request or another contact drops older answers
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qm
