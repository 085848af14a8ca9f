/*
 * Fills the contact list with fixed sample contacts and stages one blinking row and one row in
 * edit mode, using the same calls the live list uses. viewDidLoad supplies the contacts, and
 * viewDidAppear dresses the cells, which have to exist by then.
 */
#include "libs/chat/ContactListGallery.h"

#include "libs/chat/Contact.h"
#include "libs/chat/ContactCell.h"
#include "platform/Platform.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"
#include "ui/Window.h"

namespace qm {

ContactListGallery::ContactListGallery() { setTitle("Friends"); }

void ContactListGallery::viewDidLoad() {
    ContactListViewController::viewDidLoad();
    struct Sample {
        const char* id;
        const char* name;
        bool online;
    } samples[] = {{"g-101", "Ana Moreira", true},  {"g-102", "Bruno Sa", true},    {"g-103", "carla_k", true},
                   {"g-104", "Duda", false},         {"g-105", "Edu Lacerda", false}, {"g-106", "Fabi", false}};
    for (const Sample& s : samples) {
        auto contact = Contact::contactWithId(s.id);
        contact->setName(s.name);
        contact->setOnline(s.online);
        addFriend(contact);
        // Goes to the list directly rather than through showFriend, so no row is animated in; the
        // single reload after the loop shows them all.
        contactList().showContact(contact);
    }
    tableView->reloadData();
}

// Once the rows exist: the second online row blinks, the first offline one shows delete.
void ContactListGallery::viewDidAppear(bool animated) {
    ContactListViewController::viewDidAppear(animated);
    // The screen can appear again, for example after a chat pushed over it is popped; the staging
    // is done only the first time.
    if (staged_) return;
    staged_ = true;
    // Laid out first so that the table has cells to hand out below; a row without a ContactCell is
    // skipped.
    view()->layoutIfNeeded();
    auto row = [this](int r, int section) { return dynamic_cast<ContactCell*>(tableView->cellForRowAtIndexPath({section, r})); };
    // Rows follow name order: "Ana Moreira", "Bruno Sa", "carla_k", so row 1 is Bruno Sa.
    if (ContactCell* blinking = row(1, kOnlineSection)) {
        blinking->setLastMessageWithDate("Rematch? I was lagging", 1767300000.0);
        blinking->startBlinking();
    }
    if (ContactCell* first = row(0, kOnlineSection)) first->setLastMessageWithDate("gg", 1767290000.0);
    if (ContactCell* editing = row(0, kOfflineSection)) editing->handleLongPress();
}

std::shared_ptr<Window> ContactListGallery::showInWindow(const Platform& platform) {
    std::shared_ptr<Window> window = Window::create();
    window->setGraphics(platform.graphics);
    window->setClearColor({0.93f, 0.92f, 0.9f, 1});
    window->makeKeyAndVisible();
    window->setRootViewController(std::make_shared<NavigationController>(std::make_shared<ContactListGallery>()));
    // Display, touch and keyboard are each optional; a platform lacking one still gets its window.
    if (platform.display) window->attachDisplay(platform.display);
    if (platform.touch) window->attachTouchInput(platform.touch);
    if (platform.keyboard) window->attachKeyboardInput(platform.keyboard);
    return window;
}

}  // namespace qm
