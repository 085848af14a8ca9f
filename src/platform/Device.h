#pragma once
#include <optional>
#include <string>

#include "platform/Geometry.h"

namespace qm {

enum class Idiom { Phone, Tablet };

// What the game asks of the device: model, idiom, screen, versions, vibration.
class Device {
public:
    virtual ~Device() = default;
    virtual std::string model() const = 0;          // hardware identifier, e.g. "iPhone5,2"
    virtual std::string localizedModel() const = 0; // e.g. "iPhone", "iPad"
    virtual Idiom idiom() const = 0;
    virtual Size screenSizeInPoints() const = 0;    // landscape
    virtual float screenScale() const = 0;          // 1 or 2
    virtual std::string systemName() const = 0;
    virtual std::string systemVersion() const = 0;
    virtual std::string appVersion() const = 0;     // short version string
    virtual std::string bundleIdentifier() const = 0;
    virtual std::string language() const = 0;       // e.g. "en"
    // The user's locale, e.g. "pt_BR"; by default the environment's (LC_ALL,
    // LC_MESSAGES, then LANG, without encoding or modifier), empty when none is set.
    virtual std::string localeIdentifier() const;
    // The country of that locale ("BR"); none when it names no region.
    std::optional<std::string> countryCode() const;
    virtual void vibrate() = 0;
};

}  // namespace qm
