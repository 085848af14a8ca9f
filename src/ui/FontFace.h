#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace qm {

// One font file opened with FreeType (the only place that includes it). Metrics
// and advances are unhinted and scale linearly with the size in points, so text
// lays out the same at every screen scale; glyphs are rasterised at the pixel
// size the screen needs. A slant other than 0 shears the outlines (an italic
// made from an upright face when no italic file is installed).
class FontFace {
public:
    struct Bitmap {
        int width = 0, height = 0;  // pixels
        int left = 0, top = 0;      // from the pen position to the bitmap's left edge and top row
        std::vector<uint8_t> coverage;
    };

    static std::shared_ptr<FontFace> open(const std::filesystem::path& file, float slant = 0,
                                          std::string* error = nullptr);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::filesystem::path& file() const { return file_; }
    float slant() const { return slant_; }
    std::string familyName() const;
    std::string styleName() const;

    // In points, for a size in points; the descender is negative.
    float ascender(float size) const;
    float descender(float size) const;
    float lineHeight(float size) const;
    float advance(char32_t c, float size);
    bool hasGlyph(char32_t c) const;

    Bitmap rasterize(char32_t c, int pixelSize);

private:
    struct Impl;
    explicit FontFace(std::unique_ptr<Impl> impl, std::filesystem::path file, float slant);

    std::unique_ptr<Impl> impl_;
    std::filesystem::path file_;
    float slant_;
    std::unordered_map<char32_t, int32_t> advances_;  // font units
};

}  // namespace qm
