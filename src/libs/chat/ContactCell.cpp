/*
 * Fills one contact row of a chat list and passes its gestures back to the list controller. The
 * list sets the texts and picture through setContactInfo and setLastMessageWithDate, then the
 * presence icon through didChangeContactStatus, which carries a running blink over to the new
 * icon. A long press makes this the list's edited row and swaps the status icon for the delete
 * button; endEdit swaps them back. The list is held weakly, so a row that outlives its controller
 * has nobody to report to and its delete action does nothing.
 */
#include "libs/chat/ContactCell.h"

#include <ctime>

#include "core/Log.h"
#include "libs/chat/Contact.h"
#include "libs/chat/ContactListViewController.h"
#include "ui/Button.h"
#include "ui/GestureRecognizer.h"
#include "ui/ImageAsset.h"
#include "ui/Label.h"
#include "ui/LayoutBindings.h"
#include "ui/LayoutLoader.h"
#include "ui/RemoteImageView.h"

namespace qm {

ContactCell::ContactCell() { initialize(); }

const LayoutBindings& ContactCell::layoutBindings() const {
    static const LayoutBindings bindings = LayoutBindings()
                                               .outlet("avatar", &ContactCell::avatarView)
                                               .outlet("nameLabel", &ContactCell::nameLabel)
                                               .outlet("lastMessageLabel", &ContactCell::lastMessageLabel)
                                               .outlet("lastMessageDateLabel", &ContactCell::lastMessageDateLabel)
                                               .outlet("statusImage", &ContactCell::statusImage)
                                               .outlet("deleteButton", &ContactCell::deleteButton)
                                               .action("deleteContact", &ContactCell::deleteContact);
    return bindings;
}

void ContactCell::registerCellClass() {
    LayoutLoader::registerViewClass("ContactCell", [] { return std::make_shared<ContactCell>(); });
}

void ContactCell::initialize() {
    // The lambda holds a bare this, so the recognizer kept in longPress_ must not fire after the
    // cell is gone. Only Began is acted on, so one held press opens editing once and its release
    // does nothing.
    longPress_ = std::make_shared<LongPressGestureRecognizer>([this](GestureRecognizer& r) {
        if (r.state() == GestureRecognizerState::Began) handleLongPress();
    });
    longPress_->setMinimumPressDuration(kLongPressDuration);
    addGestureRecognizer(longPress_);
    blinking_ = false;
}

void ContactCell::awakeFromNib() {
    TableViewCell::awakeFromNib();
    // A repeated call still reaches the base class but leaves the outlets alone, so a delete
    // button already on show is not hidden by it.
    if (initialized_) return;
    initialized_ = true;
    QM_LOG_DEBUG("initWithCoder");
    if (deleteButton) deleteButton->setHidden(true);
    if (statusImage) {
        statusImage->setHighlighted(false);
        setBlinkPartner(kOfflineIcon, 0.5);
    }
}

// Alternates the given status icon with the yellow one. statusImage is used without a test here,
// so callers check it first.
void ContactCell::setBlinkPartner(const char* icon, double cycle) {
    statusImage->setAnimationImages({ImageAsset::named(icon), ImageAsset::named(kBlinkIcon)});
    statusImage->setAnimationDuration(cycle);
    statusImage->setAnimationRepeatCount(100);
}

std::string ContactCell::contactMessageDateFormatter(double secondsSince1970) {
    std::time_t t = std::time_t(secondsSince1970);
    std::tm local{};
    localtime_r(&t, &local);
    char text[64];
    std::strftime(text, sizeof text, "%B %d, %Y %I:%M %p", &local);
    std::string out = text;
    // The day without a leading zero ("d").
    size_t space = out.find(' ');
    // Only the character after the first space is looked at: "March 05," becomes "March 5,", while
    // "March 15," and an hour such as "08" keep their digits.
    if (space != std::string::npos && out.compare(space + 1, 1, "0") == 0) out.erase(space + 1, 1);
    return out;
}

void ContactCell::handleLongPress() {
    QM_LOG_INFO("handleLongPress: StateBegan");
    // The list ends the edit of any other row here, which keeps one delete button open at a time.
    // Without a list the button still appears, but pressing it has no effect.
    if (ContactListViewController* list = contactListViewController()) list->editCell(*this);
    if (deleteButton) deleteButton->setHidden(false);
    if (statusImage) statusImage->setHidden(true);
}

void ContactCell::endEdit() {
    if (deleteButton) deleteButton->setHidden(true);
    if (statusImage) statusImage->setHidden(false);
}

bool ContactCell::isEditingRow() const { return deleteButton && !deleteButton->isHidden(); }

void ContactCell::deleteContact() {
    if (ContactListViewController* list = contactListViewController()) list->deleteCell(*this);
}

void ContactCell::setContactInfo(const std::shared_ptr<Contact>& contact) {
    contact_ = contact;
    if (nameLabel) nameLabel->setText(contact ? contact->name() : std::string());
    if (avatarView) avatarView->setImageWithURL(contact ? contact->picture() : std::string(),
                                                ImageAsset::named(kAvatarPlaceholder));
    // Blanked because the list sets a message only when one exists; a row refilled for a contact
    // without messages must not show the previous contact's text.
    if (lastMessageLabel) lastMessageLabel->setText("");
    if (lastMessageDateLabel) lastMessageDateLabel->setText("");
}

void ContactCell::setLastMessageWithDate(const std::string& text, std::optional<double> date) {
    if (lastMessageLabel) lastMessageLabel->setText(text);
    if (lastMessageDateLabel) lastMessageDateLabel->setText(date ? contactMessageDateFormatter(*date) : std::string());
}

void ContactCell::startBlinking() {
    if (!statusImage || statusImage->isAnimating()) return;
    blinking_ = true;
    statusImage->setHighlighted(true);
    statusImage->startAnimating();
}

void ContactCell::stopBlinking() {
    if (!statusImage || !statusImage->isAnimating()) return;
    blinking_ = false;
    statusImage->setHighlighted(false);
    statusImage->stopAnimating();
}

void ContactCell::didChangeContactStatus(ContactListViewController&) {
    if (!statusImage) return;
    // Read before stopBlinking clears it. The images are exchanged while the animation is stopped,
    // so a row blinking red and yellow resumes as blue and yellow when its contact comes online.
    bool wasBlinking = blinking_;
    stopBlinking();
    const char* icon = contact_ && contact_->online() ? kOnlineIcon : kOfflineIcon;
    statusImage->setImageNamed(icon);
    setBlinkPartner(icon, 2.0);
    if (wasBlinking) startBlinking();
}

std::shared_ptr<ImageView> ContactCell::avatar() const { return avatarView; }

void ContactCell::setAvatar(std::shared_ptr<ImageView> avatar) {
    // An image view of another type fails the cast and leaves avatarView null; the picture code
    // then skips it.
    avatarView = std::dynamic_pointer_cast<RemoteImageView>(avatar);
}

ContactListViewController* ContactCell::contactListViewController() const {
    // The lock lasts only for this call, so the returned pointer is for immediate use and must not
    // be stored. It is null once the controller is gone.
    auto list = list_.lock();
    return dynamic_cast<ContactListViewController*>(list.get());
}

void ContactCell::setContactListViewController(ContactListViewController* list) {
    list_ = list ? list->weak_from_this() : std::weak_ptr<ViewController>();
}

void ContactCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    // Dropping the contact matters to the controller too: its id map may still point at this cell,
    // and it compares the contact's id before treating the cell as that contact's row.
    contact_.reset();
    list_.reset();
    if (deleteButton) deleteButton->setHidden(true);
    if (statusImage) statusImage->setHidden(false);
    if (lastMessageLabel) lastMessageLabel->setText("");
    if (lastMessageDateLabel) lastMessageDateLabel->setText("");
    if (avatarView) avatarView->setImageWithURL({}, ImageAsset::named(kAvatarPlaceholder));
}

}  // namespace qm
