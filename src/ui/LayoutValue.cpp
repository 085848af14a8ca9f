/*
 * Turns loosely typed layout values into checked C++ values, giving nullopt for wrong types, wrong
 * element counts and out-of-range numbers. Rectangles, points, sizes, colour arrays and font sizes
 * take their numbers through one reader, so they share its limits. Compound values are built only
 * after their parts have passed, so a caller doesn't receive a half-read one.
 */
#include "ui/LayoutValue.h"

#include <cmath>
#include <map>

#include "core/Value.h"
#include "ui/View.h"

namespace qm {
namespace {

std::optional<float> finite(double v) {
    // NaN, infinities and magnitudes above 1e7 are refused while still a double, before the
    // narrowing to float; 1e7 itself passes.
    if (!std::isfinite(v) || std::fabs(v) > 1e7) return std::nullopt;
    return float(v);
}

std::optional<int> hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

}  // namespace

std::optional<float> LayoutValue::number(const Value& value) {
    if (!value.isInteger() && !value.isReal()) return std::nullopt;
    return finite(value.asDouble());
}

std::optional<bool> LayoutValue::boolean(const Value& value) {
    if (!value.isBool()) return std::nullopt;
    return value.asBool();
}

std::optional<TextAlignment> LayoutValue::textAlignment(const Value& value) {
    static const std::map<std::string, TextAlignment> names = {
        {"left", TextAlignment::Left}, {"center", TextAlignment::Center}, {"right", TextAlignment::Right}};
    return oneOf(value, names);
}

std::optional<std::string> LayoutValue::string(const Value& value) {
    if (!value.isString()) return std::nullopt;
    return value.asString();
}

std::optional<Rect> LayoutValue::rect(const Value& value) {
    if (!value.isArray() || value.size() != 4) return std::nullopt;
    float v[4];
    for (size_t i = 0; i < 4; ++i) {
        auto n = number(value.at(i));
        if (!n) return std::nullopt;
        v[i] = *n;
    }
    // Only the extent must be non-negative: [-10, 0, 50, 20] is accepted, [0, 0, -1, 20] is not.
    if (v[2] < 0 || v[3] < 0) return std::nullopt;
    return makeRect(v[0], v[1], v[2], v[3]);
}

std::optional<Point> LayoutValue::point(const Value& value) {
    if (!value.isArray() || value.size() != 2) return std::nullopt;
    auto x = number(value.at(0)), y = number(value.at(1));
    if (!x || !y) return std::nullopt;
    return Point{*x, *y};
}

std::optional<Size> LayoutValue::size(const Value& value) {
    // Going through point() brings the two-element check and the number limits, so only the signs
    // are left to test.
    auto p = point(value);
    if (!p || p->x < 0 || p->y < 0) return std::nullopt;
    return Size{p->x, p->y};
}

std::optional<Color> LayoutValue::color(const Value& value) {
    if (value.isString()) {
        static const std::map<std::string, Color> named = {
            {"clear", {0, 0, 0, 0}},       {"black", {0, 0, 0, 1}},      {"white", {1, 1, 1, 1}},
            {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"lightGray", {2.f / 3, 2.f / 3, 2.f / 3, 1}},
            {"darkGray", {1.f / 3, 1.f / 3, 1.f / 3, 1}}, {"red", {1, 0, 0, 1}}, {"green", {0, 1, 0, 1}},
            {"blue", {0, 0, 1, 1}},        {"yellow", {1, 1, 0, 1}},     {"orange", {1, 0.5f, 0, 1}},
        };
        const std::string s = value.asString();
        if (auto it = named.find(s); it != named.end()) return it->second;
        // Both lengths leave an even number of digits after the '#', which keeps s[i + 1] inside
        // the string in the loop below.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
        float channel[4] = {1, 1, 1, 1};
        for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
            auto hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
            if (!hi || !lo) return std::nullopt;
            // "#FF8000" gives 255, 128 and 0, so about 1, 0.502 and 0; with no fourth pair the
            // alpha keeps its initial 1.
            channel[k] = float(*hi * 16 + *lo) / 255.0f;
        }
        return Color{channel[0], channel[1], channel[2], channel[3]};
    }
    if (value.isArray() && (value.size() == 3 || value.size() == 4)) {
        float channel[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < value.size(); ++i) {
            auto n = number(value.at(i));
            // Array components are fractions, not bytes, so [255, 0, 0] is refused.
            if (!n || *n < 0 || *n > 1) return std::nullopt;
            channel[i] = *n;
        }
        return Color{channel[0], channel[1], channel[2], channel[3]};
    }
    return std::nullopt;
}

std::optional<Font> LayoutValue::font(const Value& value) {
    if (!value.isDictionary()) return std::nullopt;
    // An unexpected key rejects the whole font, so a misspelt "size" is reported rather than
    // ignored.
    for (const auto& [key, v] : value.asDictionary())
        if (key != "name" && key != "size") return std::nullopt;
    auto name = string(value["name"]);
    auto size = number(value["size"]);
    if (!name || name->empty() || !size || *size <= 0 || *size > 1000) return std::nullopt;
    return Font{*name, *size};
}

std::optional<uint32_t> LayoutValue::autoresizingMask(const Value& value) {
    if (value.isInteger()) {
        int64_t mask = value.asInt();
        // 63 is the largest value six bits can hold, and the list form below names six flags.
        if (mask < 0 || mask > 63) return std::nullopt;
        return uint32_t(mask);
    }
    if (!value.isArray()) return std::nullopt;
    static const std::map<std::string, uint32_t> bits = {
        {"flexibleLeftMargin", AutoresizingFlexibleLeftMargin}, {"flexibleWidth", AutoresizingFlexibleWidth},
        {"flexibleRightMargin", AutoresizingFlexibleRightMargin}, {"flexibleTopMargin", AutoresizingFlexibleTopMargin},
        {"flexibleHeight", AutoresizingFlexibleHeight}, {"flexibleBottomMargin", AutoresizingFlexibleBottomMargin},
    };
    // An empty list yields 0, a valid mask and distinct from nullopt. Repeating a name changes
    // nothing, because the bits are ORed.
    uint32_t mask = 0;
    for (const Value& item : value.asArray()) {
        auto it = item.isString() ? bits.find(item.asString()) : bits.end();
        if (it == bits.end()) return std::nullopt;
        mask |= it->second;
    }
    return mask;
}

}  // namespace qm
