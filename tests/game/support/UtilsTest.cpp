/*
 * Checks the general helpers: number formatting, screen and device queries, version checks and
 * image lookup. The fixture installs a fake device whose model, idiom, screen and versions each
 * test sets before asking, and points the image search at a temporary folder. Some answers are
 * kept between calls, so Utils is reset around every test. Images are told apart by their width
 * alone, which shows which of several candidate files was loaded.
 */
#include "game/support/Utils.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/KeyedArchive.h"
#include "core/Paths.h"
#include "platform/ImageCodec.h"
#include "platform/Platform.h"
#include "platform/headless/FixedDevice.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"
#include "ui/ImageAsset.h"

namespace qm {
namespace {

class UtilsTest : public test::VirtualTimeTest {
protected:
    void SetUp() override {
        VirtualTimeTest::SetUp();
        device = std::make_shared<FixedDevice>();
        Platform::reset();
        Platform::shared().device = device;
        Utils::reset();
        images = std::make_unique<test::TempDir>();
        Utils::setImageFolders({images->path()});
    }
    void TearDown() override {
        Utils::reset();
        Platform::reset();
        VirtualTimeTest::TearDown();
    }
    static Image solid(int size, uint8_t red) {
        // All bytes start at 255, which makes an opaque white square; the loop then sets the first
        // of each pixel's four bytes. A size of 2 gives 2 * 2 * 4 = 16 bytes.
        Image image{size, size, std::vector<uint8_t>(size_t(size * size * 4), 255)};
        for (size_t i = 0; i < image.rgba.size(); i += 4) image.rgba[i] = red;
        return image;
    }
    void writeImage(const std::filesystem::path& path, int size, uint8_t red = 255) {
        // A fatal assertion leaves only this helper: the calling test is marked failed but runs
        // on.
        ASSERT_TRUE(ImageCodec::writePng(path, solid(size, red)));
    }

    std::shared_ptr<FixedDevice> device;
    std::unique_ptr<test::TempDir> images;
};

TEST_F(UtilsTest, GroupsThousandsFromOneThousandOn) {
    struct Case {
        int n;
        const char* text;
    };
    // The rows sit on both sides of the first separator, 999 and 1000, and keep the zeros of inner
    // groups, as in 1,000,000. Negative numbers are not grouped: -5000 stays as it is.
    for (Case c : {Case{0, "0"}, Case{999, "999"}, Case{1000, "1,000"}, Case{123456, "123,456"},
                   Case{1234567, "1,234,567"}, Case{1000000, "1,000,000"}, Case{-5000, "-5000"},
                   Case{2147483647, "2,147,483,647"}}) {
        EXPECT_EQ(Utils::convertIntToFormattedString(c.n), c.text) << c.n;
    }
}

TEST_F(UtilsTest, ScreenSizesAndTheFourInchRule) {
    device->setScreenSizeInPoints({320, 568});  // as the phone reports its portrait bounds
    // The shorter side counts as the height whichever way the device reports it, so the ratio is
    // 568 / 320 = 1.775.
    EXPECT_EQ(Utils::getScreenHeight(), 320);
    EXPECT_EQ(Utils::getScreenWidth(), 568);
    EXPECT_FLOAT_EQ(Utils::getScreenRatio(), 1.775f);
    EXPECT_TRUE(Utils::isFourInchDisplay());
    // The same bounds on a tablet do not count as a four-inch display.
    device->setIdiom(Idiom::Tablet);
    EXPECT_FALSE(Utils::isFourInchDisplay());
    device->setIdiom(Idiom::Phone);
    // A phone again, but 480 by 320 has a ratio of only 1.5.
    device->setScreenSizeInPoints({480, 320});
    EXPECT_FALSE(Utils::isFourInchDisplay());
}

TEST_F(UtilsTest, ModelFamiliesScaleAndRetina) {
    struct Case {
        const char* model;
        Idiom idiom;
        float scale;
        bool pad, mini, pad3, retinaPhone;
    };
    // The last flag does not follow the model number: iPhone5,2 at scale 2 sets it, while
    // iPhone2,1 at scale 1 and the tablet at scale 2 do not.
    for (Case c : {Case{"iPhone5,2", Idiom::Phone, 2, false, false, false, true},
                   Case{"iPhone2,1", Idiom::Phone, 1, false, false, false, false},
                   Case{"iPad2,5", Idiom::Tablet, 1, true, true, false, false},
                   Case{"iPad3,4", Idiom::Tablet, 2, true, false, true, false}}) {
        SCOPED_TRACE(c.model);
        device->setModel(c.model);
        device->setIdiom(c.idiom);
        device->setScreenScale(c.scale);
        EXPECT_EQ(Utils::isIPad(), c.pad);
        // This factor depends on the idiom and not on the screen scale: both tablets give 1, both
        // phones 0.5.
        EXPECT_EQ(Utils::getScaleFactor(), c.pad ? 1.0f : 0.5f);
        EXPECT_EQ(Utils::isIpadMini(), c.mini);
        EXPECT_EQ(Utils::isIpad3(), c.pad3);
        EXPECT_EQ(Utils::isIPhone4or4s(), c.retinaPhone);
        EXPECT_EQ(Utils::isRetina(), c.scale == 2);
    }
}

TEST_F(UtilsTest, ModelNamesAndTheCachedDeviceType) {
    struct Case {
        const char* model;
        const char* name;
    };
    // A model without a known name, here iPad4,1, comes back unchanged.
    for (Case c : {Case{"iPad2,4", "iPad 2"}, Case{"iPhone3,2", "iPhone 4"}, Case{"x86_64", "Simulator"},
                   Case{"iPod5,1", "iPod Touch (5 Gen)"}, Case{"iPad4,1", "iPad4,1"}}) {
        device->setModel(c.model);
        EXPECT_EQ(Utils::platformString(), c.name) << c.model;
    }
    device->setModel("");
    Utils::reset();
    // An empty model falls back to "ios", and that answer is kept even after the device reports a
    // real model.
    EXPECT_EQ(Utils::deviceType(), "ios");
    device->setModel("iPhone4,1");
    EXPECT_EQ(Utils::deviceType(), "ios");  // read once
    EXPECT_EQ(Utils::deviceString(), "iPhone4,1");  // read anew
}

TEST_F(UtilsTest, BlankTextsAndVersions) {
    EXPECT_TRUE(Utils::isEmpty(std::nullopt));
    EXPECT_TRUE(Utils::isEmpty(std::string(" \t ")));
    EXPECT_FALSE(Utils::isEmpty(std::string(" x ")));
    device->setAppVersion("   ");
    EXPECT_EQ(Utils::appVersion(), "unknown");
    device->setAppVersion("2.4");
    EXPECT_EQ(Utils::appVersion(), "2.4");
    struct Case {
        const char* version;
        bool pre7;
    };
    // Versions must compare as numbers: as text, "10.0" would sort before "7.0" and count as
    // older.
    for (Case c : {Case{"6.1.3", true}, Case{"6.1", true}, Case{"7.0", false}, Case{"7.0.4", false},
                   Case{"10.0", false}, Case{"6.10", true}}) {
        device->setSystemVersion(c.version);
        EXPECT_EQ(Utils::isUsingSystemPreiOS7(), c.pre7) << c.version;
    }
}

TEST_F(UtilsTest, ImagesComeFromResourcesAsPngFirstThenFromDownloads) {
    EXPECT_FALSE(Utils::getImageFromName("nowhere.png"));

    writeImage(*images / "x.png", 2);
    writeImage(*images / "x.jpg", 4);  // the codec reads by content; only the size tells them apart
    // The .jpg is asked for and exists, yet the width of 2 shows that the .png of the same name
    // was taken.
    auto x = Utils::getImageFromName("x.jpg");
    ASSERT_TRUE(x);
    EXPECT_EQ(x->width, 2);

    // Downloaded: a keyed archive of the PNG bytes in Documents.
    writeImage(*images / "tmp.png", 3);
    std::ifstream in(*images / "tmp.png", std::ios::binary);
    // Binary mode and stream buffer iterators keep every byte, whitespace included, so the
    // archived copy is exact.
    std::string png((std::istreambuf_iterator<char>(in)), {});
    std::ofstream(Paths::shared().documents() / "late_chapter.png", std::ios::binary)
        << KeyedArchive::archive(Value(Value::Data(png.begin(), png.end())));
    // No image folder holds this name, so the lookup goes on to Documents and unpacks the archive.
    auto late = Utils::getImageFromName("late_chapter.png");
    ASSERT_TRUE(late);
    EXPECT_EQ(late->width, 3);

    // A file that is not a keyed archive gives no image.
    std::ofstream(Paths::shared().documents() / "junk.png") << "junk";
    EXPECT_FALSE(Utils::getImageFromName("junk.png"));
    // x.png does exist in the image folder, but a name that climbs out of it finds nothing.
    EXPECT_FALSE(Utils::getImageFromName("../x.png"));
}

TEST_F(UtilsTest, AMissingPictureIsLoggedOnceByNameAndToldToTheWatcher) {
    std::vector<std::string> asked;
    // The watcher writes to a local list, so it is removed again before the test ends.
    ImageAsset::setRequestWatcher([&](const std::string& name) { asked.push_back(name); });
    test::LogCapture log;
    EXPECT_FALSE(Utils::getImageFromName("never_drawn_gun.png"));
    EXPECT_FALSE(Utils::getImageFromName("never_drawn_gun.png"));
    ImageAsset::setRequestWatcher(nullptr);
    int lines = 0;
    // Each matching log line adds one; the quotes in the search text make sure the whole name was
    // logged.
    for (const std::string& line : log.lines()) lines += line.find("\"never_drawn_gun.png\" is missing") != std::string::npos;
    EXPECT_EQ(lines, 1);
    // The watcher hears of both requests, although only the first was logged.
    EXPECT_EQ(asked, (std::vector<std::string>{"never_drawn_gun.png", "never_drawn_gun.png"}));
}

}  // namespace
}  // namespace qm
