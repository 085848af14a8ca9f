/*
 * Fills and animates one friend row from its contact, the owning list and the ranking answers.
 * setContactInfo starts it all: it sets name and picture, asks for trophies, sets up the challenge
 * button and clears the message. The challenge and delete buttons share one place, so
 * configureChallengeButton, didSwipe and the removal timer work on the same flag and timer id.
 * Rows are reused and requests answer later, so a generation counter and a life token decide
 * whether an answer still applies.
 */
#include "game/screens/social/MultiplayerContactCell.h"

#include <cmath>
#include <ctime>

#include "core/Clock.h"
#include "core/Log.h"
#include "game/multiplayer/SingletonRankingManager.h"
#include "game/records/RecordsManager.h"
#include "game/screens/social/MultiplayerContactListViewController.h"
#include "game/support/Utils.h"
#include "libs/chat/Contact.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/ImageAsset.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutBindings.h"
#include "ui/LayoutLoader.h"
#include "ui/RemoteImageView.h"
#include "ui/ViewAnimation.h"

namespace qm {

MultiplayerContactCell::MultiplayerContactCell() { initialize(); }

MultiplayerContactCell::~MultiplayerContactCell() {
    *alive_ = false;
    // The timer's callback refers to this cell, so it is taken off the run loop with it.
    cancelRemoval();
}

const LayoutBindings& MultiplayerContactCell::layoutBindings() const {
    using C = MultiplayerContactCell;
    static const LayoutBindings bindings = LayoutBindings()
                                               .outlet("avatar", &C::avatarView)
                                               .outlet("imageViewTrophy", &C::imageViewTrophy)
                                               .outlet("nameLabel", &C::nameLabel)
                                               .outlet("labelChallenge", &C::labelChallenge)
                                               .outlet("labelTrophies", &C::labelTrophies)
                                               .outlet("lastMessageLabel", &C::lastMessageLabel)
                                               .outlet("lastMessageDateLabel", &C::lastMessageDateLabel)
                                               .outlet("actionButton", &C::actionButton)
                                               .outlet("deleteButton", &C::deleteButton)
                                               .outlet("viewChallenge", &C::viewChallenge)
                                               .action("sendInvite", &C::sendInvite)
                                               .action("deleteUser", &C::deleteUser);
    return bindings;
}

// Has to run before a layout naming this class is loaded, so that the loader can create the cell
// by name.
void MultiplayerContactCell::registerCellClass() {
    LayoutLoader::registerViewClass("MultiplayerContactCell", [] { return std::make_shared<MultiplayerContactCell>(); });
}

void MultiplayerContactCell::initialize() { blinking_ = false; }

void MultiplayerContactCell::awakeFromNib() {
    TableViewCell::awakeFromNib();
    initialize();
    if (deleteButton) {
        deleteButton->setAlpha(0);
        deleteButton->setEnabled(false);
    }
    // The trophy views stay hidden until an answer arrives; trophiesAnswered fades them in.
    if (imageViewTrophy) imageViewTrophy->setHidden(true);
    if (labelTrophies) labelTrophies->setHidden(true);
}

// Gives null when the list is gone or is of another type. The lock ends on return, so the pointer
// is for immediate use and must not be stored.
MultiplayerContactListViewController* MultiplayerContactCell::list() const {
    auto shared = list_.lock();
    return dynamic_cast<MultiplayerContactListViewController*>(shared.get());
}

ContactListViewController* MultiplayerContactCell::contactListViewController() const {
    auto shared = list_.lock();
    return dynamic_cast<ContactListViewController*>(shared.get());
}

void MultiplayerContactCell::setContactListViewController(ContactListViewController* list) {
    // Held weakly, so a row does not keep its list alive.
    list_ = list ? list->weak_from_this() : std::weak_ptr<ViewController>();
}

std::shared_ptr<ImageView> MultiplayerContactCell::avatar() const { return avatarView; }

void MultiplayerContactCell::setAvatar(std::shared_ptr<ImageView> avatar) {
    // An image view that is not a RemoteImageView turns into null here, which leaves the row
    // without an avatar view.
    avatarView = std::dynamic_pointer_cast<RemoteImageView>(avatar);
}

void MultiplayerContactCell::setContactInfo(const std::shared_ptr<Contact>& contact) {
    // Raised here as well as in updateTrophies, which returns early for a null contact or an empty
    // id; an answer for the previous contact would otherwise still be taken.
    if (contact != contact_) ++trophyGeneration_;
    contact_ = contact;
    if (nameLabel) {
        nameLabel->setFont(Font::named("Arvo-Bold", 24 * Utils::getScaleFactor()));
        nameLabel->setText(contact ? contact->name() : std::string());  // shown as it stands, never a format
    }
    if (avatarView)
        avatarView->setImageWithURL(contact ? contact->picture() : std::string(), ImageAsset::named(kAvatarPlaceholder));
    updateTrophies();
    configureChallengeButton();
    clearMessage();
}

std::string MultiplayerContactCell::contactMessageDateFormatterInstance(double secondsSince1970) {
    // Floor rounds towards the past for times before 1970 too: -0.5 becomes -1, where a plain cast
    // would give 0.
    std::time_t t = std::time_t(std::floor(secondsSince1970));
    std::tm local{};
    localtime_r(&t, &local);
    char text[16];
    std::strftime(text, sizeof text, "%H:%M", &local);
    return text;
}

void MultiplayerContactCell::setLastMessageWithDate(const std::string& text, std::optional<double> date) {
    if (lastMessageLabel) lastMessageLabel->setFont(Font::named("Arvo-Italic", 22 * Utils::getScaleFactor()));
    // A message without a date counts as sent now, so it takes the message label with the current
    // time.
    const double when = date.value_or(Clock::shared().now());
    // The age is taken both ways, so a date far in the future counts as old as well. At exactly
    // 43200 s the text still goes to the message label; at 43201 s it goes to the date label,
    // without a time.
    if (std::fabs(Clock::shared().now() - when) > kOldMessageAge) {
        if (lastMessageDateLabel) lastMessageDateLabel->setText(text);
        return;
    }
    if (lastMessageLabel) lastMessageLabel->setText(contactMessageDateFormatterInstance(when) + ": " + text);
}

void MultiplayerContactCell::clearMessage() {
    if (lastMessageLabel) lastMessageLabel->setText("");
    if (lastMessageDateLabel) lastMessageDateLabel->setText("");
}

void MultiplayerContactCell::endEdit() {
    if (isShowingDeleteButton_) removeDeleteButton();
}

// The pulse is stopped for the update and started again only if it was running, so a status change
// neither starts nor loses the unread mark.
void MultiplayerContactCell::didChangeContactStatus(ContactListViewController&) {
    const bool wasBlinking = blinking_;
    stopBlinking();
    configureChallengeButton();
    if (wasBlinking) startBlinking();
}

// Also puts the row back to its normal state: the delete button disappears, its flag is cleared
// and a pending removal is cancelled. Callers that want to keep the delete button have to save
// that state first.
void MultiplayerContactCell::configureChallengeButton() {
    if (deleteButton) {
        deleteButton->setAlpha(0);
        deleteButton->setEnabled(false);
    }
    isShowingDeleteButton_ = false;
    cancelRemoval();
    if (!actionButton) return;
    MultiplayerContactListViewController* owner = list();
    const bool online = contact_ && contact_->online();
    // Asked only for an online contact. Without a list there is no challenge to find, so an online
    // friend's button is enabled.
    const bool challenging = online && owner && owner->isContactChallenging(contact_);
    if (online && !challenging) {
        actionButton->setAlpha(1);
        actionButton->setEnabled(true);
    } else if (online) {
        // Hidden through alpha and not setHidden, the same property the swipe animation fades.
        actionButton->setAlpha(0);
        actionButton->setEnabled(false);
    } else {
        actionButton->setAlpha(kOfflineAlpha);
        actionButton->setEnabled(false);
    }
}

void MultiplayerContactCell::startBlinking() {
    // A second call while pulsing does nothing, so repeated messages do not stack animations.
    if (blinking_ || !nameLabel) return;
    nameLabel->setAlpha(1);
    AnimationOptions pulse;
    pulse.duration = kBlinkDuration;
    pulse.autoreverses = true;
    pulse.repeatCount = AnimationOptions::kRepeatForever;
    pulse.allowUserInteraction = true;
    // The alpha runs from 1 down to 0.5 and back, without end, until stopBlinking removes it.
    ViewAnimation::animate(pulse, [this] { nameLabel->setAlpha(0.5f); });
    blinking_ = true;
}

void MultiplayerContactCell::stopBlinking() {
    if (!blinking_) return;
    if (nameLabel) {
        // The endless animation is removed before the alpha is set back, so the name ends fully
        // opaque.
        nameLabel->removeAllAnimations();
        nameLabel->setAlpha(1);
    }
    blinking_ = false;
}

// Each request takes a new generation. If requests 5 and 6 are both under way, the answer to 5
// finds the counter at 6 and is dropped, whichever comes first.
void MultiplayerContactCell::updateTrophies() {
    if (!contact_ || contact_->id().empty()) return;
    const uint64_t generation = ++trophyGeneration_;
    std::weak_ptr<bool> alive = alive_;
    SingletonRankingManager::getInstance().requestPlayerForDisplayWithGameCenterIDCompletionHandler(
        "G:" + contact_->id(),
        [this, alive, generation](const std::optional<Value>& record, const std::optional<std::string>& error) {
            // The life token is tested first, because reading trophyGeneration_ needs a living
            // cell. The cell is the token's only owner, so the token expires with it.
            if (alive.expired() || generation != trophyGeneration_) return;
            trophiesAnswered(record, error);
        });
}

void MultiplayerContactCell::trophiesAnswered(const std::optional<Value>& record, const std::optional<std::string>& error) {
    // An error or an unusable record leaves the trophy views as they were. Both views are needed,
    // since each is placed by the other.
    if (error || !record || !record->isDictionary() || !labelTrophies || !imageViewTrophy) return;
    labelTrophies->setFont(Font::named("Arvo-Bold", 24 * Utils::getScaleFactor()));
    labelTrophies->setText(Utils::convertIntToFormattedString(int((*record)["score"].asInt())));
    QM_LOG_INFO("friend list: %s has %s trophies", contact_ ? excerpt(contact_->id()).c_str() : "?",
                labelTrophies->text().c_str());
    // The label takes its text's width first, because the positions below are counted back from
    // the right edge.
    labelTrophies->sizeToFit();
    Rect frame = labelTrophies->frame();
    const float parentWidth = labelTrophies->superview() ? labelTrophies->superview()->bounds().size.width : 0;
    const float challengeWidth = viewChallenge ? viewChallenge->frame().size.width : 0;
    // Right-aligned against the challenge view: in a parent 480 wide with a challenge view of 100,
    // a label of 60 starts at 320. An icon 20 wide then starts at 320 - 30 = 290, leaving a gap of
    // half its width.
    frame.origin.x = parentWidth - challengeWidth - frame.size.width;
    labelTrophies->setFrame(frame);
    labelTrophies->setCenter({labelTrophies->center().x, imageViewTrophy->center().y});
    Rect icon = imageViewTrophy->frame();
    icon.origin.x = frame.origin.x - 1.5f * icon.size.width;
    imageViewTrophy->setFrame(icon);
    for (View* view : {static_cast<View*>(labelTrophies.get()), static_cast<View*>(imageViewTrophy.get())}) {
        view->setHidden(false);
        // Made visible at alpha 0 first, so that the animation below has something to fade in.
        view->setAlpha(0);
    }
    ViewAnimation::animate(kFadeDuration, [this] {
        labelTrophies->setAlpha(1);
        imageViewTrophy->setAlpha(1);
    });
}

// Hides the old score and asks twice: the first answer's content is ignored, even an error, and
// merely sets off updateTrophies, whose answer fills the label. A change of contact in between
// stops the chain.
void MultiplayerContactCell::forceUpdate() {
    if (imageViewTrophy) imageViewTrophy->setHidden(true);
    if (labelTrophies) labelTrophies->setHidden(true);
    if (!contact_ || contact_->id().empty()) return;
    const uint64_t generation = ++trophyGeneration_;
    std::weak_ptr<bool> alive = alive_;
    SingletonRankingManager::getInstance().requestPlayerForDisplayWithGameCenterIDCompletionHandler(
        "G:" + contact_->id(), [this, alive, generation](const std::optional<Value>&, const std::optional<std::string>&) {
            if (alive.expired() || generation != trophyGeneration_) return;
            updateTrophies();
        });
}

void MultiplayerContactCell::reset() {
    configureChallengeButton();
    updateTrophies();
}

// Drops what belongs to the old contact before the row serves another. Raising the generation
// makes a trophy answer still under way miss, and cancelling the timer keeps it from acting on the
// next friend's row.
void MultiplayerContactCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    contact_.reset();
    ++trophyGeneration_;
    if (actionButton) {
        actionButton->setAlpha(1);
        actionButton->setHidden(false);
    }
    stopBlinking();
    clearMessage();
    cancelRemoval();
    isShowingDeleteButton_ = false;
    if (deleteButton) {
        deleteButton->setAlpha(0);
        deleteButton->setEnabled(false);
    }
}

void MultiplayerContactCell::sendInvite() {
    if (MultiplayerContactListViewController* owner = list()) owner->invitePlayerFromCell(*this);
}

void MultiplayerContactCell::deleteUser() {
    if (!contact_) return;
    // Keeps the cell alive until the end, since the list may let go of it in deleteCell.
    auto keep = shared_from_this();
    // Copied before the removal, as the log line below still needs it afterwards.
    const std::string id = contact_->id();
    RecordsManager::sharedRecordsManager().removeContactWithId(id);
    QM_LOG_INFO("friend list: %s deleted", excerpt(id).c_str());
    cancelRemoval();
    isShowingDeleteButton_ = false;
    if (ContactListViewController* owner = contactListViewController()) owner->deleteCell(*this);
}

// The flag is turned over last, because the animation step saves and restores the value it finds.
// A swipe that reveals the button starts a fresh 4 s timer; one that hides it cancels the timer.
void MultiplayerContactCell::didSwipe() {
    if (isShowingDeleteButton_) {
        doAnimationFinalButtonDeleteAlphaOtherButtonAlphaWithTime(0, 1, kFadeDuration);
        cancelRemoval();
    } else {
        doAnimationFinalButtonDeleteAlphaOtherButtonAlphaWithTime(1, 0, kFadeDuration);
        cancelRemoval();
        std::weak_ptr<bool> alive = alive_;
        removeTimer_ = RunLoop::main().after(kDeleteButtonTime, [this, alive] {
            if (alive.expired()) return;
            // The timer has fired, so its id is forgotten before removeDeleteButton, which would
            // otherwise cancel it.
            removeTimer_ = 0;
            removeDeleteButton();
        });
    }
    isShowingDeleteButton_ = !isShowingDeleteButton_;
}

void MultiplayerContactCell::removeDeleteButton() {
    // Cleared before the animation, which carries the current flag through and would otherwise
    // bring back true.
    isShowingDeleteButton_ = false;
    doAnimationFinalButtonDeleteAlphaOtherButtonAlphaWithTime(0, 1, kFadeDuration);
    cancelRemoval();
}

void MultiplayerContactCell::cancelRemoval() {
    if (removeTimer_) RunLoop::main().cancel(removeTimer_);
    // Zero stands for no timer, which makes a second call harmless and is what
    // hasPendingDeleteButtonRemoval tests.
    removeTimer_ = 0;
}

// Called with (1, 0) to reveal the delete button and (0, 1) to bring the challenge button back. A
// button given an alpha under 0.1 is disabled too, so an invisible one takes no taps.
void MultiplayerContactCell::doAnimationFinalButtonDeleteAlphaOtherButtonAlphaWithTime(float deleteAlpha,
                                                                                      float otherAlpha, double time) {
    ViewAnimation::animate(time, [&] {
        if (deleteButton) {
            deleteButton->setAlpha(deleteAlpha);
            deleteButton->setEnabled(deleteAlpha >= 0.1f);
        }
        if (otherAlpha < 0.1f) {
            if (actionButton) {
                actionButton->setEnabled(false);
                actionButton->setAlpha(otherAlpha);
            }
        } else {
            // Sets the challenge button up again (its state may have changed meanwhile); the delete
            // button keeps the alpha just given.
            const bool showing = isShowingDeleteButton_;
            const TimerId timer = removeTimer_;
            // Zeroed so that the cancelRemoval inside configureChallengeButton finds nothing to
            // cancel; the id and the flag are put back afterwards, leaving both to the caller.
            removeTimer_ = 0;
            configureChallengeButton();
            removeTimer_ = timer;
            isShowingDeleteButton_ = showing;
            if (deleteButton) {
                deleteButton->setAlpha(deleteAlpha);
                deleteButton->setEnabled(deleteAlpha >= 0.1f);
            }
        }
    });
}

}  // namespace qm
