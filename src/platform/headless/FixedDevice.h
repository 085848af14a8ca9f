/*
 * Answers each question about the device from a plain member that a setter can replace. The
 * getters read the member at every call, so a change shows at the next question, but nobody is
 * told of it. The values are independent: a new model name leaves the idiom, screen size and scale
 * as they were, so a test that plays another device sets each of them.
 */
#pragma once
#include "platform/Device.h"

namespace qm {

// A device with fixed answers: by default a four-inch retina phone on iOS 6.1.
// The bundle identifier is the "app.bundleIdentifier" setting. Tests change any
// value through the setters; vibrations are only counted.
class FixedDevice : public Device {
public:
    // Reads the setting once; a later change to it does not reach this device, but
    // setBundleIdentifier does.
    FixedDevice();

    std::string model() const override { return model_; }
    std::string localizedModel() const override { return localizedModel_; }
    Idiom idiom() const override { return idiom_; }
    Size screenSizeInPoints() const override { return screenSize_; }
    float screenScale() const override { return screenScale_; }
    std::string systemName() const override { return systemName_; }
    std::string systemVersion() const override { return systemVersion_; }
    std::string appVersion() const override { return appVersion_; }
    std::string bundleIdentifier() const override { return bundleIdentifier_; }
    std::string language() const override { return language_; }
    // A locale set by hand wins, even an empty one; without one the base class answers.
    std::string localeIdentifier() const override {
        return localeIdentifier_ ? *localeIdentifier_ : Device::localeIdentifier();
    }
    void vibrate() override { ++vibrations_; }

    void setModel(std::string model) { model_ = std::move(model); }
    void setLocalizedModel(std::string model) { localizedModel_ = std::move(model); }
    void setIdiom(Idiom idiom) { idiom_ = idiom; }
    void setScreenSizeInPoints(Size size) { screenSize_ = size; }
    void setScreenScale(float scale) { screenScale_ = scale; }
    void setSystemName(std::string name) { systemName_ = std::move(name); }
    void setSystemVersion(std::string version) { systemVersion_ = std::move(version); }
    void setAppVersion(std::string version) { appVersion_ = std::move(version); }
    void setBundleIdentifier(std::string identifier) { bundleIdentifier_ = std::move(identifier); }
    void setLanguage(std::string language) { language_ = std::move(language); }
    // None: the environment's locale.
    void setLocaleIdentifier(std::optional<std::string> identifier) { localeIdentifier_ = std::move(identifier); }

    // Counts from construction on and is never reset, so compare two readings to count a stretch.
    int vibrationCount() const { return vibrations_; }

private:
    std::string model_ = "iPhone5,2";
    std::string localizedModel_ = "iPhone";
    Idiom idiom_ = Idiom::Phone;
    // Landscape, in points: at scale 2 this makes 1136 by 640 pixels.
    Size screenSize_{568, 320};
    float screenScale_ = 2;
    std::string systemName_ = "iOS";
    std::string systemVersion_ = "6.1";
    std::string appVersion_;
    std::string bundleIdentifier_;
    std::string language_ = "en";
    std::optional<std::string> localeIdentifier_;
    int vibrations_ = 0;
};

}  // namespace qm
