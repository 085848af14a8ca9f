// The chat library's contact list as the developer gallery shows it, on both profiles.
#include <gtest/gtest.h>

#include <string>

#include "platform/ImageCodec.h"
#include "support/GameRun.h"
#include "support/RequiredServices.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

TEST(ContactListGalleryTest, TheListDrawsOnThePhoneAndTabletProfiles) {
    struct Case {
        const char* idiom;
        int width, height;
    } cases[] = {{"phone", 1136, 640}, {"tablet", 2048, 1536}};
    for (const Case& c : cases) {
        test::TempDir dir;
        auto shot = dir.path() / "contacts.png";
        test::GameRun run = test::runGame("--headless --ui-gallery-contacts --frames 75 --idiom " + std::string(c.idiom) +
                                          " --screenshot '" + shot.string() + "' --data-dir '" + dir.path().string() + "'");
        if (run.output.find("no offscreen OpenGL ES context") != std::string::npos)
            return test::missingGl(run.output);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("handleLongPress: StateBegan"), std::string::npos) << run.output;
        auto image = ImageCodec::decodeFile(shot);
        ASSERT_TRUE(image.image) << image.error << "\n" << run.output;
        EXPECT_EQ(image.image->width, c.width) << c.idiom;
        EXPECT_EQ(image.image->height, c.height) << c.idiom;
    }
}

}  // namespace
}  // namespace qm
