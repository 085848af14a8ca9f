#pragma once
#include <string>

namespace qm {

// Opens a link outside the game (the store page, an update page) in the
// system's browser. Only http and https links leave the game: any other scheme
// (file:, javascript:, a custom one) is refused and logged, so that a link read
// from a downloaded document can never open a local file or run a script.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;

    // Whether the link was handed on.
    bool openURL(const std::string& url);
    // A link read from downloaded or remote data: only https, and only to a
    // host of the setting "links.allowedHosts" (by default the store's web
    // host); anything else is refused and logged.
    bool openAllowedURL(const std::string& url);

    // The link's host, lowered (empty when it has none or names a user).
    static std::string hostOf(const std::string& url);
    static bool isAllowed(const std::string& url);

    // An absolute http or https link with a host and no control characters.
    static bool isOpenable(const std::string& url);

protected:
    // Hands an openable link to the backend; false when it could not.
    virtual bool open(const std::string& url) = 0;
};

}  // namespace qm
