/*
 * Writes prices the way a storefront does, from a fixed table of formats. The identifier is
 * normalised and looked up afresh on each call, and both the currency code and the price layout
 * come from the row found. Without a row, the price falls back to a plain layout, while the
 * country code is cut from the identifier itself and needs no row.
 */
#include "platform/PriceLocale.h"

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <string_view>

namespace qm {
namespace {

constexpr const char* kNoBreakSpace = "\u00a0";

// How one storefront writes its prices.
struct CurrencyFormat {
    std::string_view locale;
    std::string_view currency;
    std::string_view symbol;
    bool symbolAfter;          // "0,99 €" rather than "$0.99"
    std::string_view decimal;
    std::string_view grouping;
    int fractionDigits;
};

constexpr CurrencyFormat kFormats[] = {
    {"en_US", "USD", "$", false, ".", ",", 2},
    {"en_GB", "GBP", "£", false, ".", ",", 2},
    {"en_CA", "CAD", "$", false, ".", ",", 2},
    {"en_AU", "AUD", "$", false, ".", ",", 2},
    {"de_DE", "EUR", "€", true, ",", ".", 2},
    {"fr_FR", "EUR", "€", true, ",", kNoBreakSpace, 2},
    {"es_ES", "EUR", "€", true, ",", ".", 2},
    {"it_IT", "EUR", "€", true, ",", ".", 2},
    {"pt_BR", "BRL", "R$", false, ",", ".", 2},
    {"ru_RU", "RUB", "руб.", true, ",", kNoBreakSpace, 2},
    {"ja_JP", "JPY", "¥", false, ".", ",", 0},
};

// The result points into the constant table and stays valid; null means no row. Case counts:
// "en-US" matches, "en_us" does not.
const CurrencyFormat* formatFor(const std::string& identifier) {
    // "en_US@currency=USD" and "en-US" name the same storefront.
    std::string base = identifier.substr(0, identifier.find('@'));
    for (char& c : base)
        if (c == '-') c = '_';
    for (const auto& f : kFormats)
        if (f.locale == base) return &f;
    return nullptr;
}

std::string groupDigits(const std::string& digits, std::string_view separator) {
    std::string out;
    size_t lead = digits.size() % 3;
    // Six digits leave no remainder; without this the number would start with a separator. Seven
    // digits, "1234567", give a lead of 1 and then "234" and "567".
    if (lead == 0) lead = 3;
    out.append(digits, 0, lead);
    for (size_t i = lead; i < digits.size(); i += 3) {
        out.append(separator);
        out.append(digits, i, 3);
    }
    return out;
}

}  // namespace

std::string PriceLocale::countryCode() const {
    std::string base = identifier_.substr(0, identifier_.find('@'));
    size_t sep = base.find_first_of("_-");
    return sep == std::string::npos ? std::string() : base.substr(sep + 1);
}

std::string PriceLocale::currencyCode() const {
    const CurrencyFormat* f = formatFor(identifier_);
    return f ? std::string(f->currency) : std::string();
}

bool PriceLocale::isKnown() const { return formatFor(identifier_) != nullptr; }

std::string PriceLocale::formatPrice(double price) const {
    static constexpr CurrencyFormat kPlain{"", "", "", false, ".", ",", 2};
    const CurrencyFormat* known = formatFor(identifier_);
    const CurrencyFormat& f = known ? *known : kPlain;
    // Infinity and NaN have no integer value to round to, so they are written as zero.
    if (!std::isfinite(price)) price = 0;

    bool negative = price < 0;
    double scale = std::pow(10.0, f.fractionDigits);
    // Rounding happens once, in the smallest unit, before the split, so a carry reaches the whole
    // part: 1.999 with two digits becomes 200 units, then 2 and 0, written "2.00".
    auto units = static_cast<unsigned long long>(std::llround(std::fabs(price) * scale));
    unsigned long long whole = units / static_cast<unsigned long long>(scale);
    unsigned long long fraction = units % static_cast<unsigned long long>(scale);

    std::string number = groupDigits(std::to_string(whole), f.grouping);
    // Currencies without fraction digits have a scale of 1, so the remainder is 0 and no decimal
    // mark is written.
    if (f.fractionDigits > 0) {
        std::string digits = std::to_string(fraction);
        number.append(f.decimal);
        // Restores leading zeros: a fraction of 5 is padded to "05". The min keeps the unsigned
        // subtraction from wrapping.
        number.append(size_t(f.fractionDigits) - std::min(digits.size(), size_t(f.fractionDigits)), '0');
        number.append(digits);
    }
    std::string sign = negative ? "-" : "";
    // Only the plain layout has no symbol; leaving here also avoids a stray space.
    if (f.symbol.empty()) return sign + number;
    if (f.symbolAfter) return sign + number + kNoBreakSpace + std::string(f.symbol);
    return sign + std::string(f.symbol) + number;
}

}  // namespace qm
