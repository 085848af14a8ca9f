#pragma once
#include <memory>
#include <string>
#include <vector>

namespace qm {

// A user of the social network: the id and the name, fixed at creation.
class BRMFacebookUser {
public:
    BRMFacebookUser(std::string profileId, std::string name) : profileId_(std::move(profileId)), name_(std::move(name)) {}
    virtual ~BRMFacebookUser() = default;
    static std::shared_ptr<const BRMFacebookUser> initWithProfileIdName(std::string profileId, std::string name) {
        return std::make_shared<const BRMFacebookUser>(std::move(profileId), std::move(name));
    }

    const std::string& profileId() const { return profileId_; }
    const std::string& name() const { return name_; }

private:
    std::string profileId_;
    std::string name_;
};

using BRMFacebookUsers = std::vector<std::shared_ptr<const BRMFacebookUser>>;

}  // namespace qm
