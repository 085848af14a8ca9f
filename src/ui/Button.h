#pragma once
#include <map>
#include <memory>
#include <string>

#include "ui/Control.h"
#include "ui/ImageAsset.h"
#include "ui/Label.h"

namespace qm {

// A push button: a background image, an image and a title for each state
// (normal, highlighted, disabled, selected; a state without its own falls back
// to highlighted or selected, then to normal), drawn centred, image before
// title. Without its own pressed or disabled picture the normal one is drawn
// darker or faded. Sends touch-up-inside (and the other control events) to its
// targets. The title label can wrap (set its number of lines and break mode).
class Button : public Control {
public:
    Button();
    explicit Button(const Rect& frame);
    const char* className() const override { return "Button"; }

    void setTitleForState(const std::string& title, uint32_t state);
    std::string titleForState(uint32_t state) const;
    void setTitleColorForState(Color color, uint32_t state);
    Color titleColorForState(uint32_t state) const;
    void setImageForState(std::shared_ptr<ImageAsset> image, uint32_t state);
    std::shared_ptr<ImageAsset> imageForState(uint32_t state) const;
    void setBackgroundImageForState(std::shared_ptr<ImageAsset> image, uint32_t state);
    std::shared_ptr<ImageAsset> backgroundImageForState(uint32_t state) const;

    std::string currentTitle() const { return titleForState(state()); }
    std::shared_ptr<ImageAsset> currentImage() const { return imageForState(state()); }
    std::shared_ptr<ImageAsset> currentBackgroundImage() const { return backgroundImageForState(state()); }
    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }

    bool adjustsImageWhenHighlighted() const { return adjustsWhenHighlighted_; }
    void setAdjustsImageWhenHighlighted(bool adjusts) { adjustsWhenHighlighted_ = adjusts; }
    bool adjustsImageWhenDisabled() const { return adjustsWhenDisabled_; }
    void setAdjustsImageWhenDisabled(bool adjusts) { adjustsWhenDisabled_ = adjusts; }

    Size sizeThatFits(Size size) const override;
    void layoutSubviews() override;
    void draw(DrawContext& context) override;
    // The pictures of the state shown now (another state's decode when it is first drawn).
    void prepareToDraw() override;
    bool applyLayoutProperty(const std::string& key, const Value& value, std::string& error) override;

protected:
    void stateDidChange() override;

private:
    template <class T>
    static const T* lookup(const std::map<uint32_t, T>& table, uint32_t state);
    Color pictureTint(bool hasOwnPicture) const;
    void refreshTitle();

    std::map<uint32_t, std::string> titles_;
    std::map<uint32_t, Color> titleColors_;
    std::map<uint32_t, std::shared_ptr<ImageAsset>> images_;
    std::map<uint32_t, std::shared_ptr<ImageAsset>> backgroundImages_;
    std::shared_ptr<Label> titleLabel_;
    bool adjustsWhenHighlighted_ = true;
    bool adjustsWhenDisabled_ = true;
};

}  // namespace qm
