#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Store.h"
#include "ui/ViewController.h"

namespace qm {

class Button;
class Label;
class StoreProductViewController;

// Told when the player closes the store sheet.
class StoreProductViewControllerDelegate {
public:
    virtual ~StoreProductViewControllerDelegate() = default;
    virtual void productViewControllerDidFinish(StoreProductViewController& sheet) = 0;
};

// The store's sheet for another game, shown over the game: it asks the store for
// the item (its store item identifier) and shows its name and price, or that the
// store does not have it; a link to the item's store page (shown either way), and "Done".
class StoreProductViewController : public ViewController {
public:
    using LoadHandler = std::function<void(bool loaded, const std::optional<StoreError>& error)>;

    StoreProductViewController();
    ~StoreProductViewController() override;
    void loadView() override;

    StoreProductViewControllerDelegate* delegate() const { return delegate_; }
    void setDelegate(StoreProductViewControllerDelegate* delegate) { delegate_ = delegate; }  // not owned
    // Asks the platform's store for the item; the answer comes later on the main run loop.
    void loadProductWithItemIdentifier(const std::string& itemId, LoadHandler completion);
    const std::string& itemIdentifier() const { return itemId_; }
    bool isLoaded() const { return loaded_; }

    // The buttons.
    void done();
    void openStorePage();
    bool pressBack() override {
        done();
        return true;
    }

    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<Label>& detailLabel() const { return detailLabel_; }
    const std::shared_ptr<Button>& doneButton() const { return doneButton_; }
    const std::shared_ptr<Button>& pageButton() const { return pageButton_; }

private:
    void show(const std::string& title, const std::string& detail);

    StoreProductViewControllerDelegate* delegate_ = nullptr;
    std::string itemId_;
    bool loaded_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::shared_ptr<Label> titleLabel_, detailLabel_;
    std::shared_ptr<Button> doneButton_, pageButton_;
};

}  // namespace qm
