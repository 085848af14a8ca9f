#pragma once
#include <memory>

#include "libs/chat/ContactListViewController.h"

namespace qm {

class Window;
struct Platform;

// A developer screen, not part of the game's flow: the library's contact list
// in a navigation stack with made-up contacts, online and offline, one row
// blinking for an unread message and one showing its delete button. Shown by
// `quietmeridian --ui-gallery-contacts`.
class ContactListGallery : public ContactListViewController {
public:
    ContactListGallery();
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void newContactReceived(const std::string&) override {}
    void oldContactReceived(const std::string&) override {}

    static std::shared_ptr<Window> showInWindow(const Platform& platform);

private:
    bool staged_ = false;
};

}  // namespace qm
