#pragma once
#include <string>

namespace qm {

// The locale a store price is quoted in ("en_US", "de_DE", ...): its country,
// its currency and how a price is written there, as the phone's currency-style
// number formatter writes it. Locales the table does not know give an empty
// currency and a plain two-decimal number.
class PriceLocale {
public:
    PriceLocale() = default;
    explicit PriceLocale(std::string identifier) : identifier_(std::move(identifier)) {}

    const std::string& identifier() const { return identifier_; }
    std::string countryCode() const;   // "US"; empty when the identifier has no region
    std::string currencyCode() const;  // "USD"; empty when unknown
    bool isKnown() const;
    std::string formatPrice(double price) const;  // "$0.99", "0,99 €", "¥100"

    bool operator==(const PriceLocale&) const = default;

private:
    std::string identifier_;
};

}  // namespace qm
