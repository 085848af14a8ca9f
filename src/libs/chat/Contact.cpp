/*
 * Creates contacts and converts their id, nick, name and picture to and from a keyed dictionary.
 */
#include "libs/chat/Contact.h"

namespace qm {

std::shared_ptr<Contact> Contact::contactWithId(const std::string& id) {
    return std::make_shared<Contact>(id);
}

void Contact::encodeWithCoder(Value::Dictionary& coder) const {
    coder["contactId"] = id_;
    coder["contactNick"] = nick_;
    coder["contactName"] = name_;
    coder["contactPicture"] = picture_;
}

bool Contact::initWithCoder(const Value& coder) {
    // Without a string id it fails before changing any field.
    if (!coder["contactId"].isString()) return false;
    id_ = coder["contactId"].asString();
    nick_ = coder["contactNick"].asString();
    name_ = coder["contactName"].asString();
    picture_ = coder["contactPicture"].asString();
    // These flags are not encoded, so a restored contact starts with both off.
    online_ = hidden_ = false;
    return true;
}

}  // namespace qm
