/*
 * Follows pictures from a file name to the quads that are drawn. Named lookups give assets that
 * know their size from the file's header and decode when something draws them or asks for pixels;
 * a picture that cannot be read turns into a placeholder. Image views then place, stretch or
 * animate those assets, and buttons choose among them by state. The tests write small files, draw
 * the window, and read the recorded graphics calls and logged errors, so files have to be written
 * before the name is looked up.
 */
#include "ui/ImageView.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/FileUtil.h"
#include "core/KeyedArchive.h"
#include "core/Paths.h"
#include "platform/ImageCodec.h"
#include "support/UiTest.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/Button.h"

namespace qm {
namespace {

using Kind = GraphicsCall::Kind;

class ImageViewTest : public test::UiTest {};

TEST_F(ImageViewTest, NamedImagesComeFromTheImageFoldersRetinaFirst) {
    writeImage("gun.png", 8, 4);
    writeImage("scope.png", 8, 4);
    writeImage("scope@2x.png", 16, 8);
    auto gun = ImageAsset::named("gun.png");
    EXPECT_FALSE(gun->isPlaceholder());
    EXPECT_EQ(gun->size(), (Size{8, 4}));
    auto scope = ImageAsset::named("scope.png");
    // The 16 by 8 pixel file wins over the plain one, and its scale of 2 brings the size back to 8
    // by 4 points. Layout thus sees the same size with either file.
    EXPECT_EQ(scope->scale(), 2);
    EXPECT_EQ(scope->size(), (Size{8, 4}));
    // This compares pointers: both lookups have to give the same object, not merely equal
    // pictures.
    EXPECT_EQ(ImageAsset::named("scope"), ImageAsset::named("scope")) << "cached by name";
    EXPECT_FALSE(ImageAsset::named("gun")->isPlaceholder()) << "the extension may be left out";
}

TEST_F(ImageViewTest, MissingOrBrokenImagesShowAPlaceholderLoggedOnce) {
    writeBytes("broken.png", "not a png");
    for (const char* name : {"missing.png", "broken.png", "../escape.png"}) {
        SCOPED_TRACE(name);
        auto a = ImageAsset::named(name);
        ASSERT_TRUE(a);
        EXPECT_TRUE(a->isPlaceholder());
        EXPECT_FALSE(a->pixels().empty());
    }
    // With the cache cleared the name is looked up afresh and fails again, yet the total below
    // stays at one. The log is therefore held back by something that outlives the cached asset.
    ImageAsset::clearCache();
    ImageAsset::named("missing.png");
    int logged = 0;
    // Each match adds true, which counts as 1.
    for (const auto& e : errors) logged += e.find("missing.png") != std::string::npos;
    EXPECT_EQ(logged, 1);
}

TEST_F(ImageViewTest, ANamedPictureIsDecodedOnlyOnceSomethingDrawsItOrAsksForItsPixels) {
    writeImage("map.png", 40, 90);
    writeImage("title@2x.png", 16, 8);
    auto map = ImageAsset::named("map.png");
    auto title = ImageAsset::named("title.png");
    EXPECT_EQ(map->size(), (Size{40, 90})) << "the size comes from the header";
    EXPECT_EQ(title->size(), (Size{8, 4}));
    EXPECT_EQ(title->scale(), 2);
    // Asking for size and scale must not start a decode; this is checked after those calls for
    // that reason.
    EXPECT_FALSE(map->decodingStarted());

    auto view = std::make_shared<ImageView>(map);
    view->setHidden(true);
    window->addSubview(view);
    drawWindow();
    EXPECT_FALSE(map->decodingStarted()) << "a hidden view draws nothing";
    view->setHidden(false);
    drawWindow();
    EXPECT_TRUE(map->decodingStarted());
    ASSERT_EQ(graphics->strips().size(), 1u);
    EXPECT_EQ(graphics->strips()[0].textureName, "map.png");
    EXPECT_EQ(graphics->callsOf(Kind::CreateTexture).size(), 1u);

    EXPECT_FALSE(title->decodingStarted()) << "never drawn";
    // Pixels are counted in the file's own resolution, not in points: the asset is 8 by 4 points,
    // but its buffer is 16 by 8 pixels of 4 bytes, or 512 bytes.
    EXPECT_EQ(title->pixels().width, 16);
    EXPECT_EQ(title->pixels().rgba.size(), 16u * 8u * 4u);
}

TEST_F(ImageViewTest, ADamagedFileWhoseHeaderReadsBecomesThePlaceholderWhenDrawn) {
    writeImage("good.png", 8, 4);
    std::optional<std::string> good = readFile(images->path() / "good.png");
    // The first 33 bytes are the 8 of the PNG signature and the 25 of the header chunk: 4 for its
    // length, 4 for its type, 13 of data and 4 of checksum. The size can be read from these alone,
    // which is why the damage shows up later.
    ASSERT_TRUE(good && good->size() > 33);
    // The signature and the header chunk, then no picture data that inflates.
    writeBytes("cut.png", good->substr(0, 33) + std::string("\0\0\0\x08IDATnot-zlib\0\0\0\0", 20));
    auto cut = ImageAsset::named("cut.png");
    EXPECT_EQ(cut->size(), (Size{8, 4}));
    EXPECT_FALSE(loggedErrorContaining("cut.png")) << "nothing is known to be wrong before decoding";

    auto view = std::make_shared<ImageView>(cut);
    window->addSubview(view);
    drawWindow();
    EXPECT_TRUE(cut->isPlaceholder());
    // The reported size changes from the 8 by 4 of the header to the placeholder's once decoding
    // has failed, so a size read before the first draw may not hold after it.
    EXPECT_EQ(cut->size(), ImageAsset::fromImage(ImageCodec::placeholder(), "p")->size());
    ASSERT_EQ(graphics->strips().size(), 1u) << "the placeholder is drawn, visibly";
    EXPECT_EQ(graphics->strips()[0].textureName, "cut.png");
    // A second draw shows that the failed decode is not logged again with each frame.
    drawWindow();
    int logged = 0;
    for (const auto& e : errors) logged += e.find("cut.png") != std::string::npos;
    EXPECT_EQ(logged, 1);
}

TEST_F(ImageViewTest, DownloadedImagesAreReadFromTheirArchive) {
    test::TempDir downloads;
    // The picture lies in the second folder, so the lookup has to go on past the first.
    ImageAsset::setImageFolders({images->path(), downloads.path()});
    std::string png;
    {
        std::string error;
        ASSERT_TRUE(ImageCodec::writePng(downloads / "tmp.png", test::solidImage(6, 3, 0, 255, 0), &error)) << error;
        std::ifstream in(downloads / "tmp.png", std::ios::binary);
        png.assign(std::istreambuf_iterator<char>(in), {});
    }
    Value::Data bytes(png.begin(), png.end());
    // In spite of its extension this file holds a keyed archive with the PNG bytes as its data
    // value. The loader has to go by the content and unwrap it.
    ASSERT_TRUE(atomicWriteFile(downloads / "chapter13_bg.png", KeyedArchive::archive(Value(bytes))));
    auto a = ImageAsset::named("chapter13_bg.png");
    EXPECT_FALSE(a->isPlaceholder());
    EXPECT_EQ(a->size(), (Size{6, 3}));
}

TEST_F(ImageViewTest, ContentModesPlaceThePicture) {
    const Rect b = makeRect(0, 0, 100, 50);
    const Size s{20, 20};
    EXPECT_EQ(ImageView::imageRect(ContentMode::ScaleToFill, b, s), b);
    // To fit, the smaller of 100/20 = 5 and 50/20 = 2.5 is the scale, which gives 50 by 50 with
    // (100 - 50) / 2 = 25 left on each side. To fill, the larger one gives 100 by 100, which
    // starts at (50 - 100) / 2 = -25 and so reaches out of the bounds.
    EXPECT_EQ(ImageView::imageRect(ContentMode::ScaleAspectFit, b, s), makeRect(25, 0, 50, 50));
    EXPECT_EQ(ImageView::imageRect(ContentMode::ScaleAspectFill, b, s), makeRect(0, -25, 100, 100));
    // The last two modes keep the picture's own size: centred it starts at (100 - 20) / 2 = 40 and
    // (50 - 20) / 2 = 15, at the bottom right at 80 and 30.
    EXPECT_EQ(ImageView::imageRect(ContentMode::Center, b, s), makeRect(40, 15, 20, 20));
    EXPECT_EQ(ImageView::imageRect(ContentMode::BottomRight, b, s), makeRect(80, 30, 20, 20));
}

TEST_F(ImageViewTest, DrawsItsTextureOnceUploaded) {
    writeImage("gun.png", 8, 4);
    auto v = std::make_shared<ImageView>(ImageAsset::named("gun.png"));
    // No frame is set, so the view has the picture's 8 by 4 size. Around (100, 100) that spans x
    // 96 to 104 and y 98 to 102.
    v->setCenter({100, 100});
    window->addSubview(v);
    drawWindow();
    auto strips = graphics->strips();
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_EQ(strips[0].textureName, "gun.png");
    // The corners go top left, top right, bottom left, bottom right, the order a triangle strip
    // needs for one quad. Quad reading further down relies on it.
    EXPECT_EQ(strips[0].xy, (std::vector<float>{96, 98, 104, 98, 96, 102, 104, 102}));
    EXPECT_EQ(strips[0].uv, (std::vector<float>{0, 0, 1, 0, 0, 1, 1, 1}));
    drawWindow();
    EXPECT_TRUE(graphics->callsOf(Kind::CreateTexture).empty());
}

// The quads of one strip as (x, y, width, height) and their uv rectangles, as drawQuads joins them.
struct Quad {
    Rect rect, uv;
};
// Each quad has 4 vertices, and 2 more join it to the next, so quads start 6 vertices apart and n
// of them take 6n - 2. Nine quads make 52 vertices: the last starts at 48, and 48 + 4 still fits.
std::vector<Quad> quadsOf(const GraphicsCall& strip) {
    std::vector<Quad> quads;
    const size_t vertices = strip.xy.size() / 2;
    for (size_t first = 0; first + 4 <= vertices; first += 6) {
        auto corners = [&](const std::vector<float>& v) {
            // Two floats make a vertex, so the quad's first corner is at index 2 * first, and the
            // opposite one, three vertices on, is at 2 * first + 6.
            const float x0 = v[2 * first], y0 = v[2 * first + 1], x1 = v[2 * first + 6], y1 = v[2 * first + 7];
            return makeRect(x0, y0, x1 - x0, y1 - y0);
        };
        quads.push_back({corners(strip.xy), corners(strip.uv)});
    }
    return quads;
}

TEST_F(ImageViewTest, AStretchablePictureKeepsItsCapsAndStretchesTheOnePointAfterThem) {
    writeImage("bubble.png", 48, 30);
    auto picture = ImageAsset::named("bubble.png");
    struct Case {
        const char* what;
        Rect frame;
        float leftCap, topCap;
        // Parts run left to right within a row, and uvs holds the source of the part at the same
        // index. Parts with no area are not listed, as they are not drawn.
        std::vector<Rect> rects;  // row by row
        std::vector<Rect> uvs;
    };
    // The one stretched column lies between 24 and 25 of 48 pixels, the row between 15 and 16 of
    // 30. They are sampled at their middle with a uv extent of 0, so no neighbouring pixel blends
    // in however far they are stretched.
    const float u24 = 24.5f / 48, v15 = 15.5f / 30;
    // The 48 by 30 picture splits into 24 + 1 + 23 across and 15 + 1 + 14 down. At 100 by 40 the
    // middle takes what the caps leave: 100 - 47 = 53 and 40 - 29 = 11. In the last case a width
    // of 47 leaves no middle, and a height of 14.5 is half of 29, so the caps shrink to 7.5 and 7
    // and four quads remain.
    const Case cases[] = {
        {"caps 24 and 15, larger than the picture", makeRect(10, 20, 100, 40), 24, 15,
         {makeRect(10, 20, 24, 15), makeRect(34, 20, 53, 15), makeRect(87, 20, 23, 15),   //
          makeRect(10, 35, 24, 11), makeRect(34, 35, 53, 11), makeRect(87, 35, 23, 11),   //
          makeRect(10, 46, 24, 14), makeRect(34, 46, 53, 14), makeRect(87, 46, 23, 14)},
         {makeRect(0, 0, 0.5f, 0.5f), makeRect(u24, 0, 0, 0.5f), makeRect(25.0f / 48, 0, 23.0f / 48, 0.5f),
          makeRect(0, v15, 0.5f, 0), makeRect(u24, v15, 0, 0), makeRect(25.0f / 48, v15, 23.0f / 48, 0),
          makeRect(0, 16.0f / 30, 0.5f, 14.0f / 30), makeRect(u24, 16.0f / 30, 0, 14.0f / 30),
          makeRect(25.0f / 48, 16.0f / 30, 23.0f / 48, 14.0f / 30)}},
        {"a left cap of 0 stretches the width whole", makeRect(0, 0, 10, 50), 0, 15,
         {makeRect(0, 0, 10, 15), makeRect(0, 15, 10, 21), makeRect(0, 36, 10, 14)},
         {makeRect(0, 0, 1, 0.5f), makeRect(0, v15, 1, 0), makeRect(0, 16.0f / 30, 1, 14.0f / 30)}},
        {"smaller than the caps: they shrink alike", makeRect(0, 0, 47, 14.5f), 24, 15,
         {makeRect(0, 0, 24, 7.5f), makeRect(24, 0, 23, 7.5f), makeRect(0, 7.5f, 24, 7), makeRect(24, 7.5f, 23, 7)},
         {makeRect(0, 0, 0.5f, 0.5f), makeRect(25.0f / 48, 0, 23.0f / 48, 0.5f),
          makeRect(0, 16.0f / 30, 0.5f, 14.0f / 30), makeRect(25.0f / 48, 16.0f / 30, 23.0f / 48, 14.0f / 30)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto view = std::make_shared<ImageView>(picture);
        view->setStretchCaps(c.leftCap, c.topCap);
        view->setFrame(c.frame);
        window->addSubview(view);
        drawWindow();
        // The view goes before the next case is drawn, or its quads would be counted there too.
        // The recorded strips can still be read.
        view->removeFromSuperview();
        const auto strips = graphics->strips();
        ASSERT_EQ(strips.size(), 1u);
        EXPECT_EQ(strips[0].textureName, "bubble.png");
        const auto quads = quadsOf(strips[0]);
        ASSERT_EQ(quads.size(), c.rects.size());
        for (size_t i = 0; i < quads.size(); ++i) {
            SCOPED_TRACE(i);
            for (auto [got, want] : {std::pair{quads[i].rect, c.rects[i]}, std::pair{quads[i].uv, c.uvs[i]}}) {
                EXPECT_FLOAT_EQ(got.origin.x, want.origin.x);
                EXPECT_FLOAT_EQ(got.origin.y, want.origin.y);
                // Sizes are differences of two floats and carry rounding errors. Where 0 is
                // expected, a comparison relative to the value would leave hardly any room, so a
                // fixed tolerance is used.
                EXPECT_NEAR(got.size.width, want.size.width, 1e-5);
                EXPECT_NEAR(got.size.height, want.size.height, 1e-5);
            }
        }
    }
    // Without caps the picture is scaled whole, as before.
    auto plain = std::make_shared<ImageView>(picture);
    plain->setFrame(makeRect(0, 0, 100, 40));
    window->addSubview(plain);
    drawWindow();
    ASSERT_EQ(graphics->strips().size(), 1u);
    EXPECT_EQ(quadsOf(graphics->strips()[0]).size(), 1u);
}

TEST_F(ImageViewTest, AnUploadedPictureDecodesItsFileAgainWhenItsPixelsAreAskedFor) {
    // The file is red first and blue after the upload, so the colour read back tells whether the
    // pixels came from memory or from the file.
    writeImage("gun.png", 8, 4, 255, 0, 0);
    auto asset = ImageAsset::named("gun.png");
    EXPECT_EQ(asset->pixels().rgba[0], 255);
    ASSERT_NE(asset->texture(graphics), 0u);
    // Once a texture, the picture keeps only its size: its pixels come from the file again.
    writeImage("gun.png", 8, 4, 0, 0, 255);
    EXPECT_EQ(asset->size(), (Size{8, 4}));
    ASSERT_EQ(asset->pixels().rgba.size(), size_t(8 * 4 * 4));
    EXPECT_EQ(asset->pixels().rgba[0], 0);
    EXPECT_EQ(asset->pixels().rgba[2], 255);
    // A texture belongs to the graphics that made it, so a second one needs an upload of its own.
    auto other = std::make_shared<RecordingGraphics>();
    EXPECT_NE(asset->texture(other), 0u) << "another graphics gets the picture too";
    ASSERT_EQ(other->callsOf(Kind::CreateTexture).size(), 1u);
    EXPECT_EQ(other->callsOf(Kind::CreateTexture)[0].args, (std::vector<float>{8, 4}));
    // A picture made in memory has no file to come back from: it keeps its pixels.
    auto made = ImageAsset::fromImage(ImageCodec::placeholder(4, 2), "made");
    ASSERT_NE(made->texture(graphics), 0u);
    EXPECT_EQ(made->pixels().rgba.size(), size_t(4 * 4 * 4));
}

TEST_F(ImageViewTest, ImageSequenceRunsItsRepeatsOnTheClock) {
    std::vector<std::shared_ptr<ImageAsset>> frames;
    for (int i = 1; i <= 4; ++i) {
        const std::string name = "fw_f0" + std::to_string(i) + ".png";
        writeImage(name);
        frames.push_back(ImageAsset::named(name));
    }
    auto v = std::make_shared<ImageView>();
    v->setAnimationImages(frames);
    // Four frames in 1.6 seconds last 0.4 each. At 0.45 the second one shows, and at 2.05 it does
    // again, 0.45 into the second cycle. Two cycles end at 3.2, so at 3.25 the view has stopped.
    v->setAnimationDuration(1.6);
    v->setAnimationRepeatCount(2);
    v->startAnimating();
    EXPECT_EQ(v->currentImage(), frames[0]);
    advance(0.45);
    EXPECT_EQ(v->currentImage(), frames[1]);
    advance(1.6);
    EXPECT_EQ(v->currentImage(), frames[1]) << "the second cycle";
    EXPECT_TRUE(v->isAnimating());
    advance(1.2);
    EXPECT_FALSE(v->isAnimating());
    // The view was made without a still image, hence the null.
    EXPECT_EQ(v->currentImage(), nullptr) << "back to its still image";
}

TEST_F(ImageViewTest, ButtonStatesFallBackToNormal) {
    writeImage("bt.png");
    writeImage("bt_on.png");
    auto b = std::make_shared<Button>(makeRect(0, 0, 100, 40));
    b->setTitleForState("Play", ControlStateNormal);
    b->setTitleForState("Playing", ControlStateSelected);
    b->setBackgroundImageForState(ImageAsset::named("bt.png"), ControlStateNormal);
    b->setBackgroundImageForState(ImageAsset::named("bt_on.png"), ControlStateHighlighted);
    EXPECT_EQ(b->currentTitle(), "Play");
    b->setHighlighted(true);
    // Title and background fall back separately: highlighted has a picture of its own but no
    // title, so the normal title stays. Selected below is the other way round.
    EXPECT_EQ(b->currentBackgroundImage()->name(), "bt_on.png");
    EXPECT_EQ(b->titleLabel()->text(), "Play");
    b->setHighlighted(false);
    b->setSelected(true);
    EXPECT_EQ(b->titleLabel()->text(), "Playing");
    EXPECT_EQ(b->currentBackgroundImage()->name(), "bt.png");
    b->setEnabled(false);
    // States are bits that combine. Nothing is set for disabled and selected together, and the
    // title then comes from selected before normal is tried.
    EXPECT_EQ(b->state(), ControlStateDisabled | ControlStateSelected);
    EXPECT_EQ(b->currentTitle(), "Playing");

    // Without a pressed picture the normal one is drawn darker.
    auto plain = std::make_shared<Button>(makeRect(0, 0, 100, 40));
    plain->setBackgroundImageForState(ImageAsset::named("bt.png"), ControlStateNormal);
    window->addSubview(plain);
    plain->setHighlighted(true);
    drawWindow();
    auto strips = graphics->strips();
    ASSERT_FALSE(strips.empty());
    // A red factor under 1 darkens the texture, so no second picture is needed.
    EXPECT_LT(strips[0].color.r, 1);
}

TEST_F(ImageViewTest, ButtonTitleCanWrap) {
    auto b = std::make_shared<Button>(makeRect(0, 0, 80, 60));
    b->setTitleForState("PLAY AGAIN NOW", ControlStateNormal);
    // A limit of 0 lines means as many as the text needs.
    b->titleLabel()->setNumberOfLines(0);
    b->titleLabel()->setLineBreakMode(LineBreakMode::WordWrap);
    // The label's frame is only up to date after layout, so this has to come before the
    // measurements.
    b->layoutIfNeeded();
    EXPECT_GT(b->titleLabel()->currentLayout().lines.size(), 1u);
    EXPECT_LE(b->titleLabel()->frame().size.width, 80);
}

TEST_F(ImageViewTest, ActivityIndicatorTurnsWhileAnimatingAndHidesWhenStopped) {
    ActivityIndicatorView spinner(ActivityIndicatorView::Style::WhiteLarge);
    EXPECT_EQ(spinner.frame().size, (Size{37, 37}));
    EXPECT_TRUE(spinner.isHidden());
    spinner.startAnimating();
    EXPECT_FALSE(spinner.isHidden());
    EXPECT_EQ(spinner.currentStep(), 0);
    advance(0.25);
    // If the steps are of equal length and have not gone round yet, step 3 after a quarter of a
    // second means at least 12 and fewer than 16 steps a second.
    EXPECT_EQ(spinner.currentStep(), 3);
    spinner.stopAnimating();
    EXPECT_TRUE(spinner.isHidden());
}

}  // namespace
}  // namespace qm
