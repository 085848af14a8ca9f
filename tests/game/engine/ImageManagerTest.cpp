/*
 * Checks how a picture's stem becomes a file name, given the device, the current mission and the
 * files present. Device and mission choose a size class, the class sets which files are probed and
 * in what order, and caches keep the first answer. The fixture controls these inputs: it fakes the
 * device, installs an endless or a plain level, and writes image files for the probes to find. The
 * order of lookups matters within a test, because an earlier answer can decide a later one.
 */
#include "game/engine/ImageManager.h"

#include <gtest/gtest.h>

#include "game/engine/GameLogic.h"
#include "game/engine/Level.h"
#include "game/engine/LevelManager.h"
#include "game/support/Utils.h"
#include "platform/DeviceProfile.h"
#include "support/DrawingTest.h"

namespace qm {
namespace {

using SizeClass = ImageManager::SizeClass;

struct EndlessLevel : Level {
    bool isInfinityLevel() const override { return true; }
};

class ImageManagerTest : public test::DrawingTest {
protected:
    // ASSERT_TRUE only leaves this helper, so after an unknown profile name the test itself
    // carries on with the device as it was.
    void useProfile(const std::string& name) {
        auto profile = DeviceProfile::named(name);
        ASSERT_TRUE(profile) << name;
        useDevice(profile->model, profile->idiom, profile->screenSizeInPoints, profile->screenScale);
    }
    void useDevice(const std::string& model, Idiom idiom, Size size, float scale) {
        device->setModel(model);
        device->setIdiom(idiom);
        device->setScreenSizeInPoints(size);
        device->setScreenScale(scale);
        Utils::reset();  // the model is read once per process
        // Done after the reset, so that the test's folder is the one in force whatever the reset
        // drops.
        Utils::setImageFolders({images->path()});
    }
    void enterEndless(bool endless) {
        LevelManager::sharedLevelManager().setCurLevel(endless ? std::make_shared<EndlessLevel>()
                                                               : std::make_shared<Level>());
    }
    ImageManager& manager = ImageManager::sharedImageManager();
};

TEST_F(ImageManagerTest, SizeClassFollowsTheDeviceAndTheEndlessMission) {
    struct Case {
        const char* profile;
        SizeClass normal;
        SizeClass endless;
    };
    for (Case c : {Case{"iphone5", SizeClass::Heavier, SizeClass::Medium},
                   Case{"ipod5", SizeClass::Medium, SizeClass::Lighter},
                   Case{"ipad3", SizeClass::Heavier, SizeClass::Heavier},
                   Case{"ipad2", SizeClass::Medium, SizeClass::Medium},
                   Case{"iphone4", SizeClass::Medium, SizeClass::Medium},
                   Case{"iphone3gs", SizeClass::Lighter, SizeClass::Lighter}}) {
        useProfile(c.profile);
        // Removes the level left by the previous round; otherwise the check with no mission would
        // run under an endless one.
        LevelManager::reset();
        EXPECT_EQ(ImageManager::sizeClass(), c.normal) << c.profile << " with no mission";
        enterEndless(false);
        EXPECT_EQ(ImageManager::sizeClass(), c.normal) << c.profile;
        enterEndless(true);
        EXPECT_EQ(ImageManager::sizeClass(), c.endless) << c.profile << " endless";
    }
    // The last round left the endless level in place, so the two devices below are classed under
    // it; this tablet stays Heavier even so.
    useDevice("iPad4,1", Idiom::Tablet, {1024, 768}, 2);
    EXPECT_EQ(ImageManager::sizeClass(), SizeClass::Heavier);
    useDevice("iPod4,1", Idiom::Phone, {480, 320}, 2);  // an older iPod: small files whatever its scale
    EXPECT_EQ(ImageManager::sizeClass(), SizeClass::Lighter);
}

TEST_F(ImageManagerTest, ProbesTryEachClassOrderPngBeforeJpeg) {
    writeImage("hurt_512.png");
    writeImage("hurt_2048.png");
    writeImage("hurt_1024.jpg");
    EXPECT_EQ(manager.lighterAsPossibleNameWithoutOptimization("hurt"), "hurt_512.png");
    // A PNG of another size beats a JPEG of the class's own: medium takes the 512 PNG although a
    // 1024 JPEG is there.
    EXPECT_EQ(manager.mediumAsPossibleNameWithoutOptimization("hurt"), "hurt_512.png");
    EXPECT_EQ(manager.heavierAsPossibleNameWithoutOptimization("hurt"), "hurt_2048.png");

    writeImage("park_1024.jpg");
    EXPECT_EQ(manager.lighterAsPossibleNameWithoutOptimization("park"), "park_1024.jpg");
    EXPECT_EQ(manager.heavierAsPossibleNameWithoutOptimization("park"), "park_1024.jpg");

    writeImage("glow_2048.png");  // the lighter class never looks at 2048 files
    // This is the fallback name, not a file that was found: glow.png was never written.
    EXPECT_EQ(manager.lighterAsPossibleNameWithoutOptimization("glow"), "glow.png");
    EXPECT_EQ(manager.mediumAsPossibleNameWithoutOptimization("glow"), "glow_2048.png");

    // Nothing at all, or only an unreadable file: stem + ".png" whether it exists or not.
    EXPECT_EQ(manager.mediumAsPossibleNameWithoutOptimization("nothing"), "nothing.png");
    writeBytes("broken_1024.png", "not a png");
    EXPECT_EQ(manager.mediumAsPossibleNameWithoutOptimization("broken"), "broken.png");
    EXPECT_TRUE(loggedErrorContaining("broken_1024.png"));
}

TEST_F(ImageManagerTest, SharedCacheAnswersBothLargeClassesUntilAMemoryWarning) {
    useProfile("iphone5");
    writeImage("bank_1024.png");
    writeImage("bank_2048.png");
    writeImage("cafe_1024.png");
    writeImage("cafe_2048.png");

    enterEndless(false);
    EXPECT_EQ(manager.bank(), "bank_2048.png");
    enterEndless(true);
    EXPECT_EQ(manager.bank(), "bank_2048.png");  // the heavier entry answers the medium lookup
    EXPECT_EQ(manager.cafe(), "cafe_1024.png");  // first seen in the endless mission
    enterEndless(false);
    EXPECT_EQ(manager.cafe(), "cafe_1024.png");  // and kept in later missions

    // After clearing, a name is probed afresh by the class then in force: cafe under Heavier gives
    // 2048, and bank, not asked for again until the endless mission, gives 1024.
    ImageManager::clearCaches();
    EXPECT_EQ(manager.cafe(), "cafe_2048.png");
    enterEndless(true);
    EXPECT_EQ(manager.bank(), "bank_1024.png");
}

TEST_F(ImageManagerTest, LighterCacheOutlivesMemoryWarningsAndEntriesAreNotRetested) {
    useProfile("ipod5");
    writeImage("alley_512.png");
    writeImage("alley_1024.png");
    enterEndless(true);
    // Lighter answers go to a cache of their own, so this one does not decide the next lookup,
    // which runs as Medium.
    EXPECT_EQ(manager.alley(), "alley_512.png");
    enterEndless(false);
    EXPECT_EQ(manager.alley(), "alley_1024.png");  // other missions use the shared cache

    writeImage("street_1024.png");
    enterEndless(true);
    // With no 512 file yet, the lighter probe settles for 1024 and keeps that answer, so the
    // smaller file written next goes unnoticed.
    EXPECT_EQ(manager.street(), "street_1024.png");
    writeImage("street_512.png");  // a file that arrives later
    ImageManager::clearCaches();
    EXPECT_EQ(manager.street(), "street_1024.png");  // the lighter cache is never cleared
}

TEST_F(ImageManagerTest, GettersUseTheirStemsAndIgnoreTheBackgroundFlag) {
    useProfile("iphone3gs");
    // With no files written, the fallback shows the bare stem, which need not match the getter's
    // name.
    EXPECT_EQ(manager.car_Tarvin(), "car_plindor_left.png");
    EXPECT_EQ(manager.bankNight(), "bank_noite.png");
    EXPECT_EQ(manager.Woman_jogging(), "Woman_Jogging.png");
    // Files with a size in their names show that the probe found them, as the fallback name
    // carries no size.
    writeImage("phone_Superman_512.png");
    writeImage("redTexture_512.png");
    EXPECT_EQ(manager.superman_layers(), manager.nameIsBackground("phone_Superman", true));
    EXPECT_EQ(manager.superman_layers(), "phone_Superman_512.png");
    EXPECT_EQ(manager.redTexture(), manager.nameIsBackground("redTexture", true));
}

TEST_F(ImageManagerTest, BindersBindTheirFileAmongTheMissionTextures) {
    useProfile("iphone3gs");
    struct HurtLevel : Level {
        // hurt.png is second in the list, so a binder that just took the first texture would fail.
        std::vector<std::string> texturesArray() const override { return {"windowFrame.png", "hurt.png"}; }
    };
    GameLogic::setLevel(std::make_shared<HurtLevel>());
    GameLogic::reloadTextures();
    // Drops the calls recorded so far, so that the one bind counted below comes from bind_hurt.
    graphics->clearCalls();
    manager.bind_hurt();
    auto binds = graphics->callsOf(GraphicsCall::Kind::BindTexture);
    ASSERT_EQ(binds.size(), 1u);
    EXPECT_EQ(binds[0].textureName, "hurt.png");
}

}  // namespace
}  // namespace qm
