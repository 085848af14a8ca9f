/*
 * Looks pictures up by name in an ordered list of folders, caches them, and puts off decoding
 * until the pixels are needed. named() keeps a file's image bytes and header size; prepare() hands
 * those bytes to a worker task; settled() collects the result or decodes on the spot, and swaps in
 * the placeholder on failure. pixels() and texture() go through settled(), and after an upload the
 * pixels may be dropped and decoded again from the source file. The cache, folder override and
 * watcher share one static state without a lock, so calls must not overlap across threads.
 */
#include "ui/ImageAsset.h"

#include <map>
#include <span>

#include "core/FileUtil.h"
#include "core/KeyedArchive.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "core/WorkerPool.h"
#include "platform/ImageCodec.h"

namespace qm {
namespace {

struct ImageState {
    std::map<std::string, std::shared_ptr<ImageAsset>> cache;
    // Unset means the default folders; a set but empty list means no folder is searched at all.
    std::optional<std::vector<std::filesystem::path>> folders;
    ImageAsset::RequestWatcher watcher;
};

ImageState& state() {
    static ImageState s;
    return s;
}

// Names come from layouts, code and downloaded documents: no way out of the folders.
bool isSafeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos) return false;
    // Whole path parts are compared, so "a/../b.png" is refused while "a..b.png" passes.
    for (const auto& part : std::filesystem::path(name))
        if (part == "..") return false;
    return true;
}

std::vector<std::pair<std::string, float>> candidates(const std::string& name) {
    const std::filesystem::path p(name);
    std::vector<std::string> files;
    if (p.has_extension()) {
        files.push_back(name);
    } else {
        files = {name + ".png", name + ".jpg", name + ".jpeg"};
    }
    std::vector<std::pair<std::string, float>> out;
    for (const auto& f : files) {
        const std::filesystem::path fp(f);
        const std::string stem = fp.stem().string();
        // The length test comes first because size() - 3 would wrap round for a shorter stem. A
        // stem already ending in "@2x" gets no second suffix.
        if (stem.size() < 3 || stem.compare(stem.size() - 3, 3, "@2x") != 0) {
            std::filesystem::path retina = fp.parent_path() / (stem + "@2x" + fp.extension().string());
            out.emplace_back(retina.string(), 2.0f);
        }
        out.emplace_back(f, 1.0f);
    }
    return out;
}

// The picture in a file's bytes: the image itself, or a downloaded file kept as
// an archive whose root is the image's bytes.
std::optional<Image> decodeBytes(const std::string& bytes, std::string* error) {
    const std::span<const uint8_t> span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ImageCodec::Result direct = ImageCodec::decodeMemory(span);
    if (direct.image) return direct.image;
    std::optional<Value> root = KeyedArchive::unarchive(bytes);
    if (root && root->isData()) {
        const Value::Data& data = root->asData();
        ImageCodec::Result archived = ImageCodec::decodeMemory(data);
        if (archived.image) return archived.image;
        if (error) *error = archived.error;
        return std::nullopt;
    }
    // Neither an image nor an archive of data: the reason from the direct attempt is the one to
    // report.
    if (error) *error = direct.error;
    return std::nullopt;
}

// The image's own bytes in a file's bytes (the file itself, or the root of a
// downloaded file kept as an archive) and the size their header gives, without
// decoding; none and why when decoding would refuse them from the header already.
std::optional<std::string> headedImage(std::string bytes, int& width, int& height, std::string& error) {
    // width and height count only when a string comes back; callers must not use them otherwise.
    auto spanOf = [](const std::string& b) {
        return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(b.data()), b.size());
    };
    if (ImageCodec::readSize(spanOf(bytes), width, height, &error)) return bytes;
    std::optional<Value> root = KeyedArchive::unarchive(bytes);
    if (root && root->isData()) {
        const Value::Data& data = root->asData();
        std::string archived(data.begin(), data.end());
        if (ImageCodec::readSize(spanOf(archived), width, height, &error)) return archived;
    }
    return std::nullopt;
}

std::optional<Image> decode(const std::filesystem::path& file, std::string* error) {
    std::string readError;
    std::optional<std::string> bytes = readFile(file, &readError);
    if (!bytes) {
        if (error) *error = "cannot read " + file.string() + ": " + readError;
        return std::nullopt;
    }
    std::string why;
    std::optional<Image> image = decodeBytes(*bytes, &why);
    if (!image && error) *error = file.filename().string() + ": " + why;
    return image;
}

}  // namespace

// size() divides by the scale, so zero or a negative one becomes 1.
ImageAsset::ImageAsset(std::string name, Image pixels, float scale, bool placeholder)
    : name_(std::move(name)), pixels_(std::move(pixels)), scale_(scale > 0 ? scale : 1), placeholder_(placeholder) {}

ImageAsset::ImageAsset(std::string name, std::string encoded, int width, int height, float scale,
                       std::filesystem::path source)
    : name_(std::move(name)), source_(std::move(source)), encoded_(std::move(encoded)), scale_(scale),
      placeholder_(false) {
    // The header's size goes in with no pixel data, so size() answers before anything is decoded.
    pixels_.width = width;
    pixels_.height = height;
}

// Static, with all its input passed in, so a worker task never touches the asset, which may be
// destroyed while the task runs.
ImageAsset::Decoded ImageAsset::decodeNamed(const std::string& bytes, const std::string& fileName) {
    Decoded d;
    std::string why;
    d.image = decodeBytes(bytes, &why);
    if (!d.image) d.error = fileName + ": " + why;
    return d;
}

void ImageAsset::prepare() const {
    // No bytes left means the picture came from memory, is being decoded, or is settled already.
    if (!encoded_) return;
    // Urgent: a frame is about to wait for it.
    pending_ = WorkerPool::shared().run(
        [bytes = std::move(*encoded_), file = source_.filename().string()] { return decodeNamed(bytes, file); },
        WorkerPool::Urgency::Now);
    // Moving the string out leaves the optional set, so it must be reset: otherwise settled()
    // would decode the moved-from string instead of waiting for pending_.
    encoded_.reset();
}

const Image& ImageAsset::pixels() const {
    settled();
    if (!pixelsGivenUp_) return pixels_;
    // Cleared before decoding, so a failure is not tried again at each call: the blank pixels
    // below then stand in.
    pixelsGivenUp_ = false;
    std::string error;
    std::optional<Image> again = decode(source_, &error);
    if (again && again->width == pixels_.width && again->height == pixels_.height) {
        pixels_ = std::move(*again);
    } else {
        // The file changed or went since: the size stays what layouts were given.
        Log::once("ui-image-again:" + name_, LogLevel::Error, "ui: image \"%s\" cannot be decoded again (%s)",
                  name_.c_str(), again ? "its size changed" : error.c_str());
        const int w = pixels_.width, h = pixels_.height;
        // Four zero bytes per pixel, fully transparent: 640x480 takes 1,228,800 bytes. The casts
        // make the product a size_t before it can overflow an int.
        pixels_.rgba.assign(size_t(w) * size_t(h) * 4, 0);
    }
    return pixels_;
}

// Brings a named picture to its final state, once. Both ways through leave encoded_ empty and
// pending_ invalid, so later calls return at the first test.
const ImageAsset& ImageAsset::settled() const {
    if (!encoded_ && !pending_.valid()) return *this;
    Decoded decoded;
    if (encoded_) {
        // Asked for before any frame prepared it: decoded here rather than queued behind the pool's work.
        decoded = decodeNamed(*encoded_, source_.filename().string());
        encoded_.reset();
    } else {
        try {
            // Blocks until the worker is done, and rethrows whatever ended the task without a
            // result.
            decoded = pending_.get();
        } catch (const std::exception& e) {
            decoded.error = e.what();  // the pool went before the picture was decoded
        }
    }
    if (decoded.image) {
        pixels_ = std::move(*decoded.image);
    } else {
        // Its header read well: the layouts had its size, which the placeholder does not keep.
        Log::once("ui-image:" + name_, LogLevel::Error,
                  "ui: image \"%s\" cannot be decoded (%s); drawing a placeholder instead of its %dx%d pixels",
                  name_.c_str(), decoded.error.c_str(), pixels_.width, pixels_.height);
        pixels_ = ImageCodec::placeholder();
        scale_ = 1;
        placeholder_ = true;
    }
    return *this;
}

ImageAsset::~ImageAsset() {
    // The weak pointer does not keep the graphics alive; once it is gone there is nothing to
    // delete the texture through.
    if (auto g = graphics_.lock(); g && texture_) g->deleteTexture(texture_);
}

std::vector<std::filesystem::path> ImageAsset::imageFolders() {
    if (state().folders) return *state().folders;
    Paths& paths = Paths::shared();
    return {paths.generated() / "images", paths.resources() / "images", paths.documents()};
}

void ImageAsset::setImageFolders(std::vector<std::filesystem::path> folders) {
    state().folders = std::move(folders);
    // Cached pictures, placeholders included, were found through the old folders and would hide
    // what the new ones hold.
    state().cache.clear();
}

void ImageAsset::setRequestWatcher(RequestWatcher watcher) { state().watcher = std::move(watcher); }

void ImageAsset::noteRequest(const std::string& name) {
    if (state().watcher) state().watcher(name);
}

// Views that hold a picture keep it; the next named() call builds a separate asset for the same
// name.
void ImageAsset::clearCache() { state().cache.clear(); }

void ImageAsset::reset() { state() = ImageState{}; }

std::optional<std::filesystem::path> ImageAsset::fileFor(const std::string& name, float* scale) {
    if (!isSafeName(name)) return std::nullopt;
    const auto names = candidates(name);
    std::error_code ec;
    for (const auto& folder : imageFolders()) {
        for (const auto& [file, fileScale] : names) {
            std::filesystem::path path = folder / file;
            // With an error code, a path that cannot be examined counts as absent instead of
            // throwing.
            if (std::filesystem::is_regular_file(path, ec)) {
                if (scale) *scale = fileScale;
                return path;
            }
        }
    }
    return std::nullopt;
}

std::shared_ptr<ImageAsset> ImageAsset::named(const std::string& name) {
    // Told before the cache is consulted, so repeated requests reach the watcher too.
    noteRequest(name);
    auto& cache = state().cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    float scale = 1;
    std::shared_ptr<ImageAsset> asset;
    // fileFor() makes the same test, but there a refused name would look like a missing file;
    // testing here gives it its own message.
    if (!isSafeName(name)) {
        QM_LOG_ERROR("ui: image name \"%s\" refused (outside the image folders)", name.c_str());
    } else if (auto file = fileFor(name, &scale)) {
        // The bytes are read now, as the folders hold them, and the header: the
        // decoding waits until the picture is to be drawn.
        std::string readError, headerError;
        std::optional<std::string> bytes = readFile(*file, &readError);
        int width = 0, height = 0;
        std::optional<std::string> image =
            bytes ? headedImage(std::move(*bytes), width, height, headerError) : std::nullopt;
        if (image) {
            // This constructor is private, which make_shared cannot reach.
            asset.reset(new ImageAsset(name, std::move(*image), width, height, scale, *file));
        } else if (!bytes) {
            Log::once("ui-image:" + name, LogLevel::Error, "ui: image \"%s\" cannot be read (%s); drawing a placeholder",
                      name.c_str(), readError.c_str());
        } else {
            Log::once("ui-image:" + name, LogLevel::Error,
                      "ui: image \"%s\" cannot be decoded (%s: %s); drawing a placeholder", name.c_str(),
                      file->filename().c_str(), headerError.c_str());
        }
    } else {
        Log::once("ui-image:" + name, LogLevel::Error, "ui: image \"%s\" is missing; drawing a placeholder",
                  name.c_str());
    }
    if (!asset) asset = std::make_shared<ImageAsset>(name, ImageCodec::placeholder(), 1.0f, true);
    // Placeholders are cached as well, so a file that turns up later is not seen until the cache
    // is cleared.
    cache[name] = asset;
    return asset;
}

std::shared_ptr<ImageAsset> ImageAsset::fromFile(const std::filesystem::path& file, std::string* error) {
    // Decoded at once and not cached. The asset gets no source_, so texture() leaves its pixels in
    // memory.
    std::optional<Image> image = decode(file, error);
    if (!image) return nullptr;
    return std::make_shared<ImageAsset>(file.filename().string(), std::move(*image));
}

std::shared_ptr<ImageAsset> ImageAsset::fromImage(Image pixels, std::string name, float scale) {
    return std::make_shared<ImageAsset>(std::move(name), std::move(pixels), scale);
}

TextureId ImageAsset::texture(const std::shared_ptr<Graphics>& graphics) {
    if (!graphics) return 0;
    std::shared_ptr<Graphics> current = graphics_.lock();
    if (current == graphics) return texture_;  // a failed upload is not retried every frame
    if (current && texture_) current->deleteTexture(texture_);
    // Recorded before the upload, so that the test above also recognises a graphics whose upload
    // failed.
    graphics_ = graphics;
    // pixels() must run before placeholder_ is read below, because it may turn the picture into
    // the placeholder.
    texture_ = pixels().empty() ? 0 : graphics->createTexture(pixels_, name_);
    // Pixels are dropped only if source_ can bring them back; a placeholder's cannot come from
    // there.
    if (texture_ && !source_.empty() && !placeholder_) {
        // Only the size is kept: the texture has the pixels now.
        pixels_.rgba = std::vector<uint8_t>();
        pixelsGivenUp_ = true;
    }
    return texture_;
}

}  // namespace qm
