/*
 * Writes small manifests into a temporary directory, has the contact sheet made from them, and
 * checks the reported counts, the picture's width and the error path. The engine singletons are
 * reset before and after each test, so no texture or frame table carries over from one test to
 * another. The picture is read back through the image codec, which shows that it is a decodable
 * file.
 */
#include "game/shell/AssetContactSheet.h"

#include <gtest/gtest.h>

#include "core/FileUtil.h"
#include "game/engine/FrameRegistry.h"
#include "game/engine/ImageManager.h"
#include "game/support/Utils.h"
#include "platform/ImageCodec.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

class AssetContactSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ImageManager::reset();
        Utils::reset();
        FrameRegistry::reset();
    }
    void TearDown() override {
        FrameRegistry::reset();
        Utils::reset();
        ImageManager::reset();
    }
    test::TempDir dir;
};

TEST_F(AssetContactSheetTest, ShowsEveryTextureAndAStripPerAnimationAndCountsWhatIsMissing) {
    // Two generated textures, one with two animations, and one the build never made.
    ASSERT_TRUE(atomicWriteFile(dir / "assets.json", R"({
        "tables": {"tc_walking": {"frames": 9}, "tc_dying_fallback": {"frames": 24, "cell": 40}},
        "textures": {
            "walking": {"kind": "sheet", "anims": [{"table": "tc_walking"}]},
            "dying_fallback": {"kind": "sheet", "anims": [{"table": "tc_dying_fallback"}, {"table": "tc_walking", "frames": 3}]},
            "hotel": {"kind": "scene"},
            "no_such_art": {"kind": "prop"}
        }})"));
    AssetContactSheet::Summary summary;
    std::string error;
    ASSERT_TRUE(AssetContactSheet::write(dir / "sheet.png", dir / "assets.json", &summary, &error)) << error;
    EXPECT_EQ(summary.textures, 4);
    EXPECT_EQ(summary.missing, 1);
    // One strip per entry in anims, not per table: walking gives 1 and dying_fallback 2, although
    // tc_walking is used by both. The scene and the prop list no anims and add none.
    EXPECT_EQ(summary.strips, 3);
    auto sheet = ImageCodec::decodeFile(dir / "sheet.png");
    ASSERT_TRUE(sheet.image) << sheet.error;
    EXPECT_EQ(sheet.image->width, 2048);
}

TEST_F(AssetContactSheetTest, AManifestThatCannotBeReadIsAnErrorNotAPicture) {
    ASSERT_TRUE(atomicWriteFile(dir / "assets.json", "{ not json"));
    std::string error;
    EXPECT_FALSE(AssetContactSheet::write(dir / "sheet.png", dir / "assets.json", nullptr, &error));
    EXPECT_NE(error.find("assets.json"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "sheet.png"));
    // The error text still holds the previous message here, so just the return value is checked.
    EXPECT_FALSE(AssetContactSheet::write(dir / "sheet.png", dir / "missing.json", nullptr, &error));
}

}  // namespace
}  // namespace qm
