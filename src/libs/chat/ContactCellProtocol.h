#pragma once
#include <memory>
#include <optional>
#include <string>

namespace qm {

class Contact;
class ContactListViewController;
class ImageView;

// What the contact list asks of its rows. The last four are optional: a row
// that has no use for them keeps the empty defaults.
class ContactCellProtocol {
public:
    virtual ~ContactCellProtocol() = default;
    virtual void setContactInfo(const std::shared_ptr<Contact>& contact) = 0;
    virtual void didChangeContactStatus(ContactListViewController& list) = 0;
    virtual const std::shared_ptr<Contact>& contact() const = 0;
    virtual void setContact(std::shared_ptr<Contact> contact) = 0;
    virtual std::shared_ptr<ImageView> avatar() const = 0;
    virtual void setAvatar(std::shared_ptr<ImageView> avatar) = 0;
    virtual ContactListViewController* contactListViewController() const = 0;
    virtual void setContactListViewController(ContactListViewController* list) = 0;

    // date: seconds since 1970, none when unknown.
    virtual void setLastMessageWithDate(const std::string& /*text*/, std::optional<double> /*date*/) {}
    virtual void endEdit() {}
    virtual void startBlinking() {}
    virtual void stopBlinking() {}
};

}  // namespace qm
