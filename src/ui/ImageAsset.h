#pragma once
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Graphics.h"

namespace qm {

// A picture that views draw, found by resource name ("bt_chapter.png") in the
// image folders (the art made at build time, then resources/images, then the
// download folder, where downloaded files are kept archived). A "NAME@2x" file is
// preferred and counts two pixels per point. Named images are cached until
// clearCache (a memory warning). A name that cannot be found or decoded gives a
// visible placeholder and is logged once.
//
// named() reads the file and its header only: the size and the scale are known at
// once, for the layouts, and the pixels cost nothing until something draws the
// picture. The window starts the decoding of every picture it is about to draw on
// the worker pool (prepare), so a screen's pictures decode side by side; the first
// look at the pixels or the texture waits for them (or decodes them there, when
// nothing prepared them). A file whose header reads but whose pixels do not
// becomes the placeholder then (with the placeholder's size).
class ImageAsset {
public:
    ImageAsset(std::string name, Image pixels, float scale = 1, bool placeholder = false);
    ~ImageAsset();
    ImageAsset(const ImageAsset&) = delete;
    ImageAsset& operator=(const ImageAsset&) = delete;

    // Never null: a placeholder stands in for what is missing.
    static std::shared_ptr<ImageAsset> named(const std::string& name);
    // The file itself (PNG or JPEG, or an archived download of one); null with an error when unusable.
    static std::shared_ptr<ImageAsset> fromFile(const std::filesystem::path& file, std::string* error = nullptr);
    static std::shared_ptr<ImageAsset> fromImage(Image pixels, std::string name, float scale = 1);
    // Where named() would read a name from, and the scale that file has.
    static std::optional<std::filesystem::path> fileFor(const std::string& name, float* scale = nullptr);

    // Every name a picture is asked for by, here and through the game's own
    // lookups, is told to the watcher (the layout check); none by default.
    using RequestWatcher = std::function<void(const std::string& name)>;
    static void setRequestWatcher(RequestWatcher watcher);
    static void noteRequest(const std::string& name);

    static std::vector<std::filesystem::path> imageFolders();
    static void setImageFolders(std::vector<std::filesystem::path> folders);  // tests
    static void clearCache();
    static void reset();  // tests: cache, folder override and watcher gone

    const std::string& name() const { return name_; }
    // The decoded pixels. A picture read from a file gives its pixels up once they
    // are a texture (the driver keeps its own copy); asking for them afterwards
    // decodes the file again.
    const Image& pixels() const;
    // From the file's header until the picture is decoded.
    float scale() const { return scale_; }
    Size size() const { return {float(pixels_.width) / scale_, float(pixels_.height) / scale_}; }
    // Decodes the picture if nothing has yet: a damaged file shows only then.
    bool isPlaceholder() const { return settled().placeholder_; }
    // Starts decoding a named picture on the worker pool, once; nothing for one
    // that is decoded already or being decoded.
    void prepare() const;
    // False while a named picture is only its file's bytes (nothing asked for its pixels yet).
    bool decodingStarted() const { return !encoded_; }

    // The picture as a texture of this graphics, uploaded on first use.
    TextureId texture(const std::shared_ptr<Graphics>& graphics);

private:
    struct Decoded {
        std::optional<Image> image;
        std::string error;
    };
    // The picture in a named file's image bytes (any thread), or why not.
    static Decoded decodeNamed(const std::string& bytes, const std::string& fileName);
    // A named picture read from source: its image bytes, and the size its header gives.
    ImageAsset(std::string name, std::string encoded, int width, int height, float scale,
               std::filesystem::path source);
    const ImageAsset& settled() const;

    std::string name_;
    std::filesystem::path source_;  // the file the pixels came from; empty when they came from memory
    mutable bool pixelsGivenUp_ = false;  // pixels_ keeps its size only
    mutable std::optional<std::string> encoded_;  // the bytes of a picture not yet asked for
    mutable std::future<Decoded> pending_;
    mutable Image pixels_;
    mutable float scale_;
    mutable bool placeholder_;
    std::weak_ptr<Graphics> graphics_;
    TextureId texture_ = 0;
};

}  // namespace qm
