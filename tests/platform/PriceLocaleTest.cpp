/*
 * Feeds a table of locale identifiers and prices to PriceLocale and compares the formatted text,
 * currency code and country code with each row. The rows vary separators, symbol position,
 * decimals and rounding, and end with identifiers that give a bare number.
 */
#include "platform/PriceLocale.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

struct PriceCase {
    const char* locale;
    double price;
    const char* text;
    const char* currency;
    const char* country;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PriceCase.
void PrintTo(const PriceCase& c, std::ostream* os) { *os << c.locale << " " << c.price; }

class PriceLocaleTest : public ::testing::TestWithParam<PriceCase> {};

TEST_P(PriceLocaleTest, WritesThePriceAsTheStorefrontDoes) {
    const PriceCase& c = GetParam();
    PriceLocale locale(c.locale);
    EXPECT_EQ(locale.formatPrice(c.price), c.text);
    EXPECT_EQ(locale.currencyCode(), c.currency);
    EXPECT_EQ(locale.countryCode(), c.country);
}

// 4.999 rounds up to $5.00. The tests are named by index because an identifier such as
// en_US@currency=USD holds characters a test name may not.
INSTANTIATE_TEST_SUITE_P(
    Storefronts, PriceLocaleTest,
    ::testing::Values(PriceCase{"en_US", 0.99, "$0.99", "USD", "US"},
                      PriceCase{"en_US", 1234.5, "$1,234.50", "USD", "US"},
                      PriceCase{"en_GB", 0.79, "£0.79", "GBP", "GB"},
                      PriceCase{"de_DE", 19.99, "19,99\u00a0€", "EUR", "DE"},
                      PriceCase{"fr_FR", 1999.0, "1\u00a0999,00\u00a0€", "EUR", "FR"},
                      PriceCase{"pt_BR", 2.99, "R$2,99", "BRL", "BR"},
                      PriceCase{"ja_JP", 1200, "¥1,200", "JPY", "JP"},
                      PriceCase{"en_US@currency=USD", 4.999, "$5.00", "USD", "US"},
                      // A storefront the table does not know still shows a number.
                      PriceCase{"xx_YY", 3.5, "3.50", "", "YY"},
                      PriceCase{"", 0.99, "0.99", "", ""}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace qm
