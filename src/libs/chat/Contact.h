#pragma once
#include <memory>
#include <string>

#include "core/Value.h"

namespace qm {

// Another player as the chat and the friends list see him: a raw user id with
// a display name, nickname, picture address, profile and the online and hidden
// flags. The player record keeps added friends in their archived form.
class Contact {
public:
    // Every field empty, offline, not hidden.
    Contact() = default;
    // Id set; offline and hidden until a list shows it.
    explicit Contact(std::string id) : id_(std::move(id)), hidden_(true) {}
    static std::shared_ptr<Contact> contactWithId(const std::string& id);

    const std::string& id() const { return id_; }
    const std::string& getID() const { return id_; }
    void setId(std::string id) { id_ = std::move(id); }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& nick() const { return nick_; }
    void setNick(std::string nick) { nick_ = std::move(nick); }
    const std::string& picture() const { return picture_; }
    void setPicture(std::string picture) { picture_ = std::move(picture); }
    bool online() const { return online_; }
    void setOnline(bool online) { online_ = online; }
    bool hidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }
    // The profile the contact publishes; a copy of what is set, never shared with the caller.
    const Value& profile() const { return profile_; }
    void setProfile(Value profile) { profile_ = std::move(profile); }

    // The contact's own coding: "contactId", "contactNick", "contactName" and
    // "contactPicture"; a restored contact is offline and not hidden. Reading
    // fails (false, nothing changed) without a text id.
    void encodeWithCoder(Value::Dictionary& coder) const;
    bool initWithCoder(const Value& coder);

    static constexpr const char* kClassName = "Contact";

private:
    std::string id_;
    std::string name_;
    std::string nick_;
    std::string picture_;
    bool online_ = false;
    bool hidden_ = false;
    Value profile_ = Value::dictionary();
};

}  // namespace qm
