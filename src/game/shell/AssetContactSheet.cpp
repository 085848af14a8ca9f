/*
 * Draws one PNG showing the textures listed in a JSON asset manifest as labelled thumbnails,
 * followed by strips of the animation frames cut from the sheets. compose first walks the manifest
 * to collect a texture list and a strip list, because both counts are needed to size the canvas
 * before drawing starts. It then loads pictures through a per-call cache shared by thumbnails and
 * strips and paints them on a Board. write runs compose, encodes the result and logs the tallies.
 * An unreadable manifest gives an empty Image from compose, which write turns into false.
 */
#include "game/shell/AssetContactSheet.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "core/FileUtil.h"
#include "core/Json.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "game/engine/FrameRegistry.h"
#include "game/engine/ImageManager.h"
#include "game/support/Utils.h"
#include "platform/ImageCodec.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_easy_font.h>
#pragma GCC diagnostic pop

namespace qm {
namespace {

constexpr int kWidth = 2048;
// A tile is the 96-pixel thumbnail plus a 6-pixel gap across, and 20 pixels below it for the label
// and spacing.
constexpr int kThumb = 96, kTileW = 102, kTileH = 116;
constexpr int kFrame = 40, kStripLabel = 150, kStripFrames = 22, kStripH = 48;

struct Rgb {
    uint8_t r, g, b;
};

// An opaque picture we draw into.
class Board {
public:
    // The size_t cast makes the byte count multiply in size_t rather than int. Alpha is set to 255
    // here and later drawing touches only the three colour bytes, so the picture stays opaque.
    Board(int w, int h, Rgb bg) : img_{w, h, std::vector<uint8_t>(size_t(w) * h * 4)} {
        for (size_t i = 0; i < img_.rgba.size(); i += 4) {
            img_.rgba[i] = bg.r;
            img_.rgba[i + 1] = bg.g;
            img_.rgba[i + 2] = bg.b;
            img_.rgba[i + 3] = 255;
        }
    }
    Image& image() { return img_; }

    // x1 and y1 are exclusive. The loop bounds are clipped to the picture, so a rectangle partly
    // or wholly outside it is cut off.
    void rect(int x0, int y0, int x1, int y1, Rgb c) {
        for (int y = std::max(0, y0); y < std::min(img_.height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(img_.width, x1); ++x) put(x, y, c, 1.0f);
    }
    // A checkerboard, so transparent parts of a picture show.
    void checker(int x0, int y0, int w, int h) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Cells are 8 pixels wide and counted from the tile's own corner: pixel (8, 0)
                // gives 1 and is dark, (8, 8) gives 2 and is light.
                bool dark = ((x / 8) + (y / 8)) % 2;
                put(x0 + x, y0 + y, dark ? Rgb{58, 60, 66} : Rgb{78, 80, 88}, 1.0f);
            }
    }
    // The source region (u0, v0)-(u1, v1) of a premultiplied picture, fitted into w x h at (x0, y0).
    void blit(const Image& src, float u0, float v0, float u1, float v1, int x0, int y0, int w, int h) {
        if (src.empty()) return;
        float sw = (u1 - u0) * float(src.width), sh = (v1 - v0) * float(src.height);
        // The smaller ratio keeps the proportions and fits both sides. The floor of 1 avoids
        // dividing by zero for an empty region.
        float k = std::min(float(w) / std::max(1.0f, sw), float(h) / std::max(1.0f, sh));
        int dw = std::max(1, int(sw * k)), dh = std::max(1, int(sh * k));
        int ox = x0 + (w - dw) / 2, oy = y0 + (h - dh) / 2;
        // A 1024-pixel square fitted into 96 gives k = 0.09375, so 1 / k is about 10.7 and step is
        // 5: each output pixel averages 25 samples. When enlarging, step is 1 and the nearest
        // source pixel is taken.
        int step = std::max(1, int(1 / k / 2));  // a few samples per pixel when shrinking a lot
        for (int y = 0; y < dh; ++y)
            for (int x = 0; x < dw; ++x) {
                float acc[4] = {0, 0, 0, 0};
                int n = 0;
                for (int sy = 0; sy < step; ++sy)
                    for (int sx = 0; sx < step; ++sx) {
                        // Samples sit at the centres of a step x step grid inside the output
                        // pixel; dividing by k takes them back to source pixels, relative to the
                        // region's corner.
                        float fx = (float(x) + (float(sx) + 0.5f) / float(step)) / k;
                        float fy = (float(y) + (float(sy) + 0.5f) / float(step)) / k;
                        int px = std::clamp(int(u0 * float(src.width) + fx), 0, src.width - 1);
                        int py = std::clamp(int(v0 * float(src.height) + fy), 0, src.height - 1);
                        const uint8_t* p = &src.rgba[(size_t(py) * src.width + px) * 4];
                        for (int c = 0; c < 4; ++c) acc[c] += p[c];
                        ++n;
                    }
                float a = acc[3] / float(n) / 255.0f;
                uint8_t* d = at(ox + x, oy + y);
                if (!d) continue;
                // The source colour already carries its alpha, so it is added as it is and only
                // the background is scaled by 1 - a. Multiplying by alpha again would darken soft
                // edges.
                for (int c = 0; c < 3; ++c) d[c] = uint8_t(std::min(255.0f, acc[c] / float(n) + float(d[c]) * (1 - a)));
            }
    }
    // Drops characters from the end until the text fits maxWidth, then fills each quad of the font
    // as a rectangle, which also clips it to the board.
    void text(int x, int y, const std::string& s, Rgb c, int maxWidth) {
        std::string shown = s;
        while (!shown.empty() && stb_easy_font_width(const_cast<char*>(shown.c_str())) > maxWidth) shown.pop_back();
        static thread_local std::vector<char> buffer(200000);
        int quads = stb_easy_font_print(0, 0, const_cast<char*>(shown.c_str()), nullptr, buffer.data(), int(buffer.size()));
        const float* v = reinterpret_cast<const float*>(buffer.data());
        for (int q = 0; q < quads; ++q) {
            // Each vertex takes 16 bytes, the size of four floats, so a quad spans 16 floats.
            // Indices 0 and 1 are the first corner, 8 and 9 the opposite one.
            const float* quad = v + q * 16;  // four vertices of x, y, z and a packed colour
            int qx0 = int(quad[0]), qy0 = int(quad[1]), qx1 = int(quad[8]), qy1 = int(quad[9]);
            rect(x + qx0, y + qy0, x + qx1, y + qy1, c);
        }
    }

private:
    uint8_t* at(int x, int y) {
        if (x < 0 || y < 0 || x >= img_.width || y >= img_.height) return nullptr;
        return &img_.rgba[(size_t(y) * img_.width + x) * 4];
    }
    void put(int x, int y, Rgb c, float a) {
        uint8_t* d = at(x, y);
        if (!d) return;
        d[0] = uint8_t(float(c.r) * a + float(d[0]) * (1 - a));
        d[1] = uint8_t(float(c.g) * a + float(d[1]) * (1 - a));
        d[2] = uint8_t(float(c.b) * a + float(d[2]) * (1 - a));
    }
    Image img_;
};

// One animation row: the texture stem to cut from, the frame table that cuts it, and the frame
// count after the manifest's cap. A sheet with three animations yields three of these.
struct Strip {
    std::string sheet;
    std::string table;
    int frames = 0;
};

// Sets the order of the thumbnails; the last entry also collects textures whose kind is not listed
// here.
const char* kindOrder[] = {"scene", "sheet", "prop", "scope", "frame"};

}  // namespace

std::filesystem::path AssetContactSheet::defaultManifest() { return Paths::shared().resources() / "assets.json"; }

Image AssetContactSheet::compose(const std::filesystem::path& manifestFile, Summary* summary, std::string* error) {
    Summary sum;
    std::string readError;
    auto text = readFile(manifestFile, &readError);
    std::optional<Value> manifest = text ? parseJson(*text, &readError) : std::nullopt;
    if (!manifest || !manifest->isDictionary()) {
        if (error) *error = "cannot read the asset manifest " + manifestFile.string() + ": " + readError;
        return {};
    }
    const Value& textures = (*manifest)["textures"];
    std::vector<std::pair<std::string, std::string>> order;  // kind, stem
    std::vector<Strip> strips;
    for (const char* kind : kindOrder)
        for (const auto& [stem, entry] : textures.asDictionary()) {
            std::string k = entry["kind"].asString();
            bool known = std::find_if(std::begin(kindOrder), std::end(kindOrder), [&](const char* o) { return k == o; }) !=
                         std::end(kindOrder);
            // Each texture is taken in exactly one pass: a listed kind in its own, an unlisted one
            // in the "frame" pass, where it keeps its own kind string.
            if (k != kind && !(kind == std::string("frame") && !known)) continue;
            order.emplace_back(k, stem);
            if (k != "sheet") continue;
            for (const auto& anim : entry["anims"].asArray()) {
                std::string table = anim["table"].asString();
                int frames = int((*manifest)["tables"][table]["frames"].asInt());
                // An animation may use fewer frames than its table holds, but never more.
                if (anim.contains("frames")) frames = std::min(frames, int(anim["frames"].asInt()));
                strips.push_back({stem, table, frames});
            }
        }
    const int cols = kWidth / kTileW;
    // Rounds up, so a partly filled last row gets its space: with 20 columns, 45 textures need (45
    // + 19) / 20 = 3 rows.
    const int textureRows = (int(order.size()) + cols - 1) / cols;
    const int stripCols = 2, stripW = kWidth / stripCols;
    const int stripRows = (int(strips.size()) + stripCols - 1) / stripCols;
    // Must agree with the drawing positions below. With 3 texture rows and 3 strip rows it is 40 +
    // 348 + 40 + 144 + 20 = 592; the strips then start at 428 and end at 572.
    const int height = 40 + textureRows * kTileH + 40 + stripRows * kStripH + 20;
    Board board(kWidth, height, {28, 30, 36});
    board.text(8, 12, "QUIET MERIDIAN - EVERY TEXTURE (" + std::to_string(order.size()) + ") AND ANIMATION (" +
                          std::to_string(strips.size()) + ")",
               {240, 220, 160}, kWidth);

    ImageManager& images = ImageManager::sharedImageManager();
    std::map<std::string, std::optional<Image>> loaded;
    // A lookup that finds no picture is cached too, so it is not repeated. References into a
    // std::map survive later insertions, so a returned one stays valid while others load.
    auto imageOf = [&](const std::string& stem) -> const std::optional<Image>& {
        auto it = loaded.find(stem);
        if (it != loaded.end()) return it->second;
        std::string file = images.mediumAsPossibleNameWithoutOptimization(stem);
        return loaded[stem] = Utils::getImageFromName(file);
    };
    for (size_t i = 0; i < order.size(); ++i) {
        const auto& [kind, stem] = order[i];
        int x = int(i % size_t(cols)) * kTileW + 3, y = 40 + int(i / size_t(cols)) * kTileH;
        board.checker(x, y, kThumb, kThumb);
        const auto& img = imageOf(stem);
        if (img) {
            board.blit(*img, 0, 0, 1, 1, x, y, kThumb, kThumb);
        } else {
            // Magenta covers the checkerboard, so a picture that failed to load cannot be mistaken
            // for a transparent one.
            board.rect(x, y, x + kThumb, y + kThumb, {200, 0, 200});
            ++sum.missing;
        }
        Rgb colour = kind == "scene" ? Rgb{150, 200, 255} : kind == "sheet" ? Rgb{255, 220, 140} : Rgb{190, 255, 170};
        board.text(x, y + kThumb + 4, stem, colour, kTileW - 4);
        ++sum.textures;
    }

    FrameRegistry& frames = FrameRegistry::shared();
    int top = 40 + textureRows * kTileH + 20;
    board.text(8, top, "ANIMATIONS: THE FRAMES OF EACH TABLE AS THE GAME CUTS THEM", {240, 220, 160}, kWidth);
    top += 20;
    for (size_t i = 0; i < strips.size(); ++i) {
        const Strip& s = strips[i];
        int x = int(i % stripCols) * stripW, y = top + int(i / stripCols) * kStripH;
        board.text(x + 6, y + 8, s.sheet, {255, 220, 140}, kStripLabel - 8);
        board.text(x + 6, y + 22, s.table + " (" + std::to_string(s.frames) + ")", {170, 170, 180}, kStripLabel - 8);
        const auto& img = imageOf(s.sheet);
        const FrameSequence& seq = frames.sequence(s.table, s.frames);
        int shown = std::min<int>(int(seq.size()), kStripFrames);
        for (int f = 0; f < shown; ++f) {
            // Spread over the whole animation when it has more frames than fit.
            int index = shown < int(seq.size()) ? f * (int(seq.size()) - 1) / std::max(1, shown - 1) : f;
            const FrameRecord& r = *seq[size_t(index)];
            int fx = x + kStripLabel + f * (kFrame + 2), fy = y + 4;
            board.checker(fx, fy, kFrame, kFrame);
            // Elements 0, 1 and 6, 7 of the record serve as opposite corners of the frame, in
            // fractions of the sheet's size.
            if (img) board.blit(*img, r[0], r[1], r[6], r[7], fx, fy, kFrame, kFrame);
        }
        ++sum.strips;
    }
    if (summary) *summary = sum;
    // image() returns a reference, so without the move the whole pixel buffer would be copied.
    return std::move(board.image());
}

bool AssetContactSheet::write(const std::filesystem::path& file, const std::filesystem::path& manifest, Summary* summary,
                              std::string* error) {
    Summary sum;
    Image sheet = compose(manifest, &sum, error);
    // Set before the checks, so the caller's summary is overwritten even on failure: with a fresh
    // one if compose failed, with the real counts if only the encoding did.
    if (summary) *summary = sum;
    if (sheet.empty()) return false;
    if (!ImageCodec::writePng(file, sheet, error)) return false;
    QM_LOG_INFO("asset sheet: %d textures (%d missing), %d animations written to %s", sum.textures, sum.missing,
                sum.strips, file.string().c_str());
    return true;
}

}  // namespace qm
