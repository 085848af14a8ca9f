/*
 * Builds the sheet's view in code and fills it from one store request at a time. A load first
 * resets the labels, then either fail() or a matching product rewrites them and runs the
 * completion. Requests carry the item they were made for and a shared life flag, so a late answer
 * cannot touch a destroyed sheet or overwrite a newer item. Closing is left to the delegate.
 */
#include "libs/ads/StoreProductViewController.h"

#include <set>

#include "core/Log.h"
#include "libs/ads/LarkPromoController.h"
#include "platform/Platform.h"
#include "ui/Button.h"
#include "ui/Control.h"
#include "ui/Label.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace qm {

StoreProductViewController::StoreProductViewController() = default;

// Store callbacks hold only a weak reference to this flag, so they see either false or an expired
// pointer.
StoreProductViewController::~StoreProductViewController() { *alive_ = false; }

void StoreProductViewController::loadView() {
    Rect frame{0, 0, 480, 320};
    // The 480 by 320 frame is used only when there is no key window. At that size the title sits
    // at y 96, the detail at 136 and the page button at 208.
    if (Window* window = Window::keyWindow()) frame = {{0, 0}, window->bounds().size};
    auto root = std::make_shared<View>(frame);
    root->setBackgroundColor({0.94f, 0.94f, 0.96f, 1});
    const float w = frame.size.width, h = frame.size.height;
    doneButton_ = std::make_shared<Button>(Rect{8, 8, 80, 32});
    doneButton_->setTitleForState("Done", ControlStateNormal);
    doneButton_->setTitleColorForState({0.1f, 0.4f, 0.9f, 1}, ControlStateNormal);
    doneButton_->addTarget(this, [this](View*) { done(); }, ControlEventTouchUpInside);
    titleLabel_ = std::make_shared<Label>(Rect{16, h * 0.3f, w - 32, 32});
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setTextColor({0.1f, 0.1f, 0.12f, 1});
    titleLabel_->setText("Loading...");
    detailLabel_ = std::make_shared<Label>(Rect{16, h * 0.3f + 40, w - 32, 24});
    detailLabel_->setTextAlignment(TextAlignment::Center);
    detailLabel_->setTextColor({0.35f, 0.35f, 0.4f, 1});
    pageButton_ = std::make_shared<Button>(Rect{w / 2 - 100, h * 0.65f, 200, 36});
    pageButton_->setTitleForState("View in Store", ControlStateNormal);
    pageButton_->setTitleColorForState({0.1f, 0.4f, 0.9f, 1}, ControlStateNormal);
    pageButton_->addTarget(this, [this](View*) { openStorePage(); }, ControlEventTouchUpInside);
    for (const std::shared_ptr<View>& v : std::initializer_list<std::shared_ptr<View>>{
             doneButton_, titleLabel_, detailLabel_, pageButton_})
        root->addSubview(v);
    setView(root);
}

void StoreProductViewController::show(const std::string& title, const std::string& detail) {
    // Called for its effect: the labels are made in loadView(), so the view has to exist before
    // their text is set.
    view();
    titleLabel_->setText(title);
    detailLabel_->setText(detail);
}

void StoreProductViewController::loadProductWithItemIdentifier(const std::string& itemId, LoadHandler completion) {
    itemId_ = itemId;
    loaded_ = false;
    show("Loading...", "");
    auto fail = [this, completion](StoreError error) {
        show("This item is not available", "");
        if (completion) completion(false, error);
    };
    const auto& store = Platform::shared().store;
    if (!store) {
        // With no store the completion runs before this method returns, so a caller must be ready
        // for it during the call.
        fail(makeStoreError(StoreErrorCode::ClientInvalid, "no store on this device"));
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    store->requestProducts({itemId}, [this, alive, itemId, completion, fail](const ProductsResult& result) {
        auto still = alive.lock();
        // After a load of A and then of B, the answer for A finds itemId_ equal to B and is
        // dropped, and the completion given with A is never called.
        if (!still || !*still || itemId != itemId_) return;  // the sheet has gone, or asks for another item
        if (result.error) return fail(*result.error);
        for (const StoreProduct& product : result.response.products) {
            // Only an exact identifier match counts; an answer without one ends in the failure
            // below.
            if (product.identifier != itemId) continue;
            loaded_ = true;
            show(product.title, product.priceLocale.formatPrice(product.price));
            if (completion) completion(true, std::nullopt);
            return;
        }
        fail(makeStoreError(StoreErrorCode::StoreProductNotAvailable, "the store has no item " + itemId));
    });
}

void StoreProductViewController::done() {
    if (delegate_) delegate_->productViewControllerDidFinish(*this);
}

void StoreProductViewController::openStorePage() {
    if (!itemId_.empty()) LarkPromoController::openStorePageForApp(itemId_);
}

}  // namespace qm
