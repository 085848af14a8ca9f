/*
 * Surrounds each drawing test with a headless platform, fresh singletons and a temporary image
 * folder, then takes them down again. SetUp installs the platform before it resets the singletons,
 * and TearDown resets them while that platform is still in place. Error lines from the log gather
 * in errors between the two.
 */
#include "support/DrawingTest.h"

#include <cstdlib>

#include "core/FileUtil.h"
#include "core/Log.h"
#include "game/engine/FrameRegistry.h"
#include "game/engine/GameLogic.h"
#include "game/engine/ImageManager.h"
#include "game/engine/LevelFactory.h"
#include "game/engine/LevelManager.h"
#include "game/support/Utils.h"
#include "platform/ImageCodec.h"
#include "platform/Platform.h"

namespace qm::test {

namespace {

void resetDrawingSingletons() {
    GameLogic::reset();
    ImageManager::reset();
    Utils::reset();
    FrameRegistry::reset();
    LevelManager::reset();
    LevelFactory::reset();
    Log::resetOnce();
}

}  // namespace

Image solidImage(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    Image image;
    image.width = w;
    image.height = h;
    // The casts come before the multiplication, so it is done in size_t and not in int. A 4 x 4
    // image takes 64 bytes.
    image.rgba.resize(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = r;
        image.rgba[i + 1] = g;
        image.rgba[i + 2] = b;
        image.rgba[i + 3] = a;
    }
    // At alpha 128 a red of 255 is stored as about 128; at alpha 255 the colour stays as given.
    ImageCodec::premultiply(image);
    return image;
}

void DrawingTest::SetUp() {
    VirtualTimeTest::SetUp();
    graphics = std::make_shared<RecordingGraphics>();
    device = std::make_shared<FixedDevice>();
    display = std::make_shared<HeadlessDisplay>(device->screenSizeInPoints(), device->screenScale());
    touch = std::make_shared<TouchInput>();
    Platform p;
    p.graphics = graphics;
    p.device = device;
    p.display = display;
    p.touch = touch;
    Platform::install(p);
    resetDrawingSingletons();
    images = std::make_unique<TempDir>();
    // Follows the resets because Utils is among them.
    Utils::setImageFolders({images->path()});
    // The art made at build time (with its frame records) stays out of drawing tests.
    const char* generated = std::getenv("QM_GENERATED");
    // Copied into a string, since setenv may invalidate the pointer from getenv. An unset variable
    // stays distinct from an empty one, so TearDown can restore either.
    savedGenerated_ = generated ? std::optional<std::string>(generated) : std::nullopt;
    setenv("QM_GENERATED", (images->path() / "generated").c_str(), 1);
    sink_ = Log::addSink([this](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) errors.push_back(line);
    });
}

void DrawingTest::TearDown() {
    // The sink holds this, so it must not outlive the test; once it is gone, errors logged by the
    // teardown are not collected.
    Log::removeSink(sink_);
    if (savedGenerated_) setenv("QM_GENERATED", savedGenerated_->c_str(), 1);
    else unsetenv("QM_GENERATED");
    resetDrawingSingletons();
    Platform::reset();
    images.reset();
    VirtualTimeTest::TearDown();
}

void DrawingTest::writeImage(const std::string& fileName, int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    std::string error;
    // A failed ASSERT leaves only this helper; the calling test runs on unless it checks for the
    // failure itself.
    ASSERT_TRUE(ImageCodec::writePng(images->path() / fileName, solidImage(w, h, r, g, b, a), &error)) << error;
}

void DrawingTest::writeBytes(const std::string& fileName, const std::string& bytes) {
    ASSERT_TRUE(atomicWriteFile(images->path() / fileName, bytes));
}

bool DrawingTest::loggedErrorContaining(const std::string& text) const {
    for (const auto& e : errors)
        if (e.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace qm::test
