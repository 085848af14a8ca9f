#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ui/ImageAsset.h"
#include "ui/View.h"

namespace qm {

// Shows a picture in its bounds by the content mode (scale to fill, aspect fit
// or fill, centre and the edges), stretched between its caps when it has them,
// or runs a sequence of pictures: each cycle lasts animationDuration and the
// sequence repeats animationRepeatCount times (0: until stopped), on the shared
// clock. Takes no touches unless told to.
class ImageView : public View {
public:
    ImageView();
    explicit ImageView(std::shared_ptr<ImageAsset> image);
    const char* className() const override { return "ImageView"; }

    const std::shared_ptr<ImageAsset>& image() const { return image_; }
    void setImage(std::shared_ptr<ImageAsset> image) { image_ = std::move(image); }
    void setImageNamed(const std::string& name);
    const std::shared_ptr<ImageAsset>& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(std::shared_ptr<ImageAsset> image) { highlightedImage_ = std::move(image); }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
    // A stretchable picture, for a bubble or a frame whose corners keep their shape at any
    // size: the leftCapWidth points on the left and the topCapHeight points on top keep their
    // size, and so does the rest after the one point column and row that follow them; only
    // that column and row stretch. A cap of 0 stretches the picture whole that way. The caps
    // apply in the scale-to-fill mode; both 0 (the default) scales the picture whole.
    void setStretchCaps(float leftCapWidth, float topCapHeight);
    float leftCapWidth() const { return leftCapWidth_; }
    float topCapHeight() const { return topCapHeight_; }
    bool isStretchable() const { return leftCapWidth_ > 0 || topCapHeight_ > 0; }
    // One piece of a stretched picture: where it goes and which part of the picture (0..1) it shows.
    struct Piece {
        Rect rect;
        Rect uv;
    };
    // The pieces (up to nine, row by row) that draw a picture of imageSize stretched over rect.
    // Where rect is smaller than the fixed parts, they shrink alike and nothing stretches.
    static std::vector<Piece> stretchedPieces(const Rect& rect, Size imageSize, float leftCapWidth,
                                              float topCapHeight);

    // Multiplies the picture's colours (the buttons' pressed and disabled looks).
    Color tint() const { return tint_; }
    void setTint(Color tint) { tint_ = tint; }

    const std::vector<std::shared_ptr<ImageAsset>>& animationImages() const { return animationImages_; }
    void setAnimationImages(std::vector<std::shared_ptr<ImageAsset>> images);
    // Seconds per cycle; 0 means 1/30 s per picture.
    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double seconds) { animationDuration_ = seconds > 0 ? seconds : 0; }
    int animationRepeatCount() const { return animationRepeatCount_; }
    void setAnimationRepeatCount(int count) { animationRepeatCount_ = count > 0 ? count : 0; }
    void startAnimating();
    void stopAnimating() { animating_ = false; }
    // False again once the repeats have run out.
    bool isAnimating() const;
    // The picture that would be drawn now.
    std::shared_ptr<ImageAsset> currentImage() const;

    // The picture's size in points.
    Size sizeThatFits(Size size) const override;

    // Where the picture goes in the bounds for the current content mode.
    static Rect imageRect(ContentMode mode, const Rect& bounds, Size imageSize);

    void draw(DrawContext& context) override;
    // The picture shown now, and while it animates every picture of the sequence.
    void prepareToDraw() override;
    bool applyLayoutProperty(const std::string& key, const Value& value, std::string& error) override;

private:
    double cycleDuration() const;

    std::shared_ptr<ImageAsset> image_;
    std::shared_ptr<ImageAsset> highlightedImage_;
    bool highlighted_ = false;
    Color tint_{1, 1, 1, 1};
    float leftCapWidth_ = 0;
    float topCapHeight_ = 0;
    std::vector<std::shared_ptr<ImageAsset>> animationImages_;
    double animationDuration_ = 0;
    int animationRepeatCount_ = 0;
    bool animating_ = false;
    double animationStart_ = 0;
};

}  // namespace qm
