/*
 * Works out which picture a view shows now and where it goes, then draws it as one textured
 * rectangle or as stretched pieces. currentImage() chooses between the running sequence, the
 * highlighted picture and the plain one, and prepareToDraw() and draw() rely on it. The animation
 * keeps no frame counter: the picture follows from the clock time since startAnimating(). Layout
 * properties reach the same setters through applyLayoutProperty().
 */
#include "ui/ImageView.h"

#include <algorithm>
#include <cmath>

#include "core/Clock.h"
#include "core/Value.h"
#include "ui/DrawContext.h"
#include "ui/LayoutValue.h"

namespace qm {

ImageView::ImageView() { setUserInteractionEnabled(false); }

ImageView::ImageView(std::shared_ptr<ImageAsset> image) : ImageView() {
    image_ = std::move(image);
    // The frame takes the picture's size here alone; setting another image later leaves it as it
    // is.
    if (image_) setFrame({{0, 0}, image_->size()});
}

void ImageView::setImageNamed(const std::string& name) { image_ = name.empty() ? nullptr : ImageAsset::named(name); }

void ImageView::setAnimationImages(std::vector<std::shared_ptr<ImageAsset>> images) {
    animationImages_ = std::move(images);
}

double ImageView::cycleDuration() const {
    if (animationDuration_ > 0) return animationDuration_;
    // Without a set duration, 15 pictures make a cycle of half a second.
    return double(animationImages_.size()) / 30.0;
}

void ImageView::startAnimating() {
    // Also before the pictures are given (a layout names them in any order).
    animating_ = true;
    // Calling this during a run starts the sequence again from its first picture.
    animationStart_ = Clock::shared().monotonic();
}

// The end of the repeats is computed, not stored: with a 2 s cycle and 3 repeats this turns false
// 6 s after the start, while animating_ stays set.
bool ImageView::isAnimating() const {
    if (!animating_ || animationImages_.empty()) return false;
    if (animationRepeatCount_ == 0) return true;
    const double elapsed = Clock::shared().monotonic() - animationStart_;
    return elapsed < cycleDuration() * animationRepeatCount_;
}

std::shared_ptr<ImageAsset> ImageView::currentImage() const {
    if (isAnimating()) {
        const double cycle = cycleDuration();
        const double elapsed = Clock::shared().monotonic() - animationStart_;
        const size_t n = animationImages_.size();
        // How far the current cycle has gone, from 0 up to 1. With 4 pictures, a 2 s cycle and
        // 2.75 s elapsed: 0.75 / 2 = 0.375, times 4 is 1.5, so picture 1. The min keeps rounding
        // from reaching past the last picture.
        const double phase = cycle > 0 ? std::fmod(elapsed, cycle) / cycle : 0;
        return animationImages_[std::min(n - 1, size_t(phase * double(n)))];
    }
    if (highlighted_ && highlightedImage_) return highlightedImage_;
    return image_;
}

Size ImageView::sizeThatFits(Size) const {
    // Goes by the plain image, or else the first of the sequence, so the size does not change as
    // the animation runs.
    std::shared_ptr<ImageAsset> img = image_ ? image_ : (animationImages_.empty() ? nullptr : animationImages_.front());
    return img ? img->size() : Size{0, 0};
}

Rect ImageView::imageRect(ContentMode mode, const Rect& b, Size s) {
    // A picture without a size would make the divisions below fail.
    if (s.width <= 0 || s.height <= 0) return b;
    const float bw = b.size.width, bh = b.size.height;
    switch (mode) {
        case ContentMode::ScaleToFill:
        case ContentMode::Redraw: return b;
        case ContentMode::ScaleAspectFit:
        case ContentMode::ScaleAspectFill: {
            const float fx = bw / s.width, fy = bh / s.height;
            // A 50x50 picture in 100x50 bounds has factors 2 and 1. Fit takes 1 and leaves 25
            // points free on either side; fill takes 2, giving 100x100 that overhangs by 25 at top
            // and bottom.
            const float f = mode == ContentMode::ScaleAspectFit ? std::min(fx, fy) : std::max(fx, fy);
            const Size fitted{s.width * f, s.height * f};
            return {{b.midX() - fitted.width / 2, b.midY() - fitted.height / 2}, fitted};
        }
        default: break;
    }
    // The remaining modes keep the picture's size: centred first, then moved on each axis that the
    // mode ties to an edge.
    float x = b.midX() - s.width / 2, y = b.midY() - s.height / 2;
    if (mode == ContentMode::Left || mode == ContentMode::TopLeft || mode == ContentMode::BottomLeft) x = b.minX();
    if (mode == ContentMode::Right || mode == ContentMode::TopRight || mode == ContentMode::BottomRight)
        x = b.maxX() - s.width;
    if (mode == ContentMode::Top || mode == ContentMode::TopLeft || mode == ContentMode::TopRight) y = b.minY();
    if (mode == ContentMode::Bottom || mode == ContentMode::BottomLeft || mode == ContentMode::BottomRight)
        y = b.maxY() - s.height;
    return {{x, y}, s};
}

namespace {

// One stretch of a picture along one axis: where it goes and which part of the picture it shows.
struct Span {
    float at, length;
    float u, uLength;
};

// Along one axis: the cap, the one point after it that stretches, and the rest, which keeps
// its size. The stretching point shows its middle only, so no neighbour bleeds into it.
std::vector<Span> stretchAlong(float origin, float length, float imageLength, float cap) {
    // Stretching needs a cap and one more point in the picture; otherwise one span shows the whole
    // axis.
    if (cap <= 0 || imageLength < cap + 1) return {{origin, length, 0, 1}};
    const float end = imageLength - cap - 1;
    const float fixed = cap + end;
    // Example with a 21 point picture and a cap of 10: the rest is 10, so 20 are fixed. Over a
    // length of 100 the middle stretches to 80; over a length of 10 the fixed parts shrink by half
    // to 5 each and the middle vanishes.
    const float shrink = length < fixed ? length / fixed : 1;
    const float stretch = length - fixed * shrink;
    std::vector<Span> spans;
    auto add = [&](float at, float size, float u, float uLength) {
        // Empty spans are left out, such as the rest when the picture is just one point longer
        // than the cap.
        if (size > 0) spans.push_back({at, size, u, uLength});
    };
    add(origin, cap * shrink, 0, cap / imageLength);
    add(origin + cap * shrink, stretch, (cap + 0.5f) / imageLength, 0);
    add(origin + cap * shrink + stretch, end * shrink, (cap + 1) / imageLength, end / imageLength);
    return spans;
}

}  // namespace

void ImageView::setStretchCaps(float leftCapWidth, float topCapHeight) {
    leftCapWidth_ = std::max(0.0f, leftCapWidth);
    topCapHeight_ = std::max(0.0f, topCapHeight);
}

std::vector<ImageView::Piece> ImageView::stretchedPieces(const Rect& rect, Size imageSize, float leftCapWidth,
                                                         float topCapHeight) {
    std::vector<Piece> pieces;
    if (imageSize.width <= 0 || imageSize.height <= 0) return pieces;
    const auto columns = stretchAlong(rect.origin.x, rect.size.width, imageSize.width, leftCapWidth);
    const auto rows = stretchAlong(rect.origin.y, rect.size.height, imageSize.height, topCapHeight);
    for (const Span& row : rows)
        for (const Span& column : columns)
            pieces.push_back({{{column.at, row.at}, {column.length, row.length}},
                              {{column.u, row.u}, {column.uLength, row.uLength}}});
    return pieces;
}

void ImageView::prepareToDraw() {
    if (isAnimating()) {
        // The whole sequence is prepared, so that later pictures are being decoded before their
        // turn comes.
        for (const auto& image : animationImages_)
            if (image) image->prepare();
    } else if (std::shared_ptr<ImageAsset> img = currentImage()) {
        img->prepare();
    }
}

void ImageView::draw(DrawContext& context) {
    std::shared_ptr<ImageAsset> img = currentImage();
    if (!img) return;
    // Fetched before any use of size(): the texture may need the decoding, and a failure there
    // changes the size to the placeholder's.
    TextureId texture = img->texture(context.sharedGraphics());
    if (!texture) return;
    const ContentMode mode = contentMode();
    if (isStretchable() && (mode == ContentMode::ScaleToFill || mode == ContentMode::Redraw)) {
        std::vector<Rect> rects, uvs;
        for (const Piece& piece : stretchedPieces(bounds(), img->size(), leftCapWidth_, topCapHeight_)) {
            rects.push_back(piece.rect);
            uvs.push_back(piece.uv);
        }
        context.drawQuads(texture, rects, uvs, tint_);
        return;
    }
    context.drawTexture(texture, imageRect(mode, bounds(), img->size()), {{0, 0}, {1, 1}}, tint_);
}

bool ImageView::applyLayoutProperty(const std::string& key, const Value& value, std::string& error) {
    auto bad = [&](const std::string& expected) { return LayoutValue::invalid(error, key, expected); };
    if (key == "image" || key == "highlightedImage") {
        auto s = LayoutValue::string(value);
        // An empty name is an error here, whereas setImageNamed() takes it as no picture.
        if (!s || s->empty()) return bad("an image name");
        if (key == "image")
            setImage(ImageAsset::named(*s));
        else
            setHighlightedImage(ImageAsset::named(*s));
    } else if (key == "animationImages") {
        if (!value.isArray() || value.size() == 0) return bad("a list of image names");
        // Collected apart and handed over at the end, so a bad item leaves the previous sequence
        // in place.
        std::vector<std::shared_ptr<ImageAsset>> images;
        for (const Value& item : value.asArray()) {
            if (!item.isString() || item.asString().empty()) return bad("a list of image names");
            images.push_back(ImageAsset::named(item.asString()));
        }
        setAnimationImages(std::move(images));
    } else if (key == "animationDuration") {
        auto n = LayoutValue::number(value);
        if (!n || *n < 0) return bad("seconds");
        setAnimationDuration(*n);
    } else if (key == "animationRepeatCount") {
        if (!value.isInteger() || value.asInt() < 0) return bad("a count (0: forever)");
        setAnimationRepeatCount(int(value.asInt()));
    } else if (key == "animating") {
        auto b = LayoutValue::boolean(value);
        if (!b) return bad("true or false");
        if (*b) startAnimating();
    } else {
        return View::applyLayoutProperty(key, value, error);
    }
    return true;
}

}  // namespace qm
