#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/FixedDevice.h"
#include "platform/headless/HeadlessDisplay.h"
#include "platform/headless/RecordingGraphics.h"
#include "platform/TouchInput.h"
#include "support/TestSupport.h"

namespace qm::test {

// A w x h image of one straight colour, alpha premultiplied as decoded images are.
Image solidImage(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);

// A game on the recording backend: recording graphics, a fixed four-inch retina
// phone, a headless display and scripted touches installed as the platform;
// image folders (and the generated art's folder) in a temporary folder; every
// drawing singleton fresh. Logged
// errors are kept in errors.
class DrawingTest : public VirtualTimeTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a w x h PNG of one colour (straight RGBA) into the image folder.
    void writeImage(const std::string& fileName, int w = 4, int h = 4, uint8_t r = 255, uint8_t g = 0, uint8_t b = 0,
                    uint8_t a = 255);
    void writeBytes(const std::string& fileName, const std::string& bytes);
    bool loggedErrorContaining(const std::string& text) const;

    std::shared_ptr<RecordingGraphics> graphics;
    std::shared_ptr<FixedDevice> device;
    std::shared_ptr<HeadlessDisplay> display;
    std::shared_ptr<TouchInput> touch;
    std::unique_ptr<TempDir> images;
    std::vector<std::string> errors;

private:
    int sink_ = 0;
    std::optional<std::string> savedGenerated_;
};

}  // namespace qm::test
