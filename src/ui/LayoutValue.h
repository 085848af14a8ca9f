#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "core/Value.h"
#include "platform/Geometry.h"
#include "platform/Graphics.h"
#include "ui/Font.h"
#include "ui/TextLayout.h"

namespace qm {

// Reads the values of layout files: rectangles and points as arrays of numbers,
// colours as "#RRGGBB", "#RRGGBBAA", a name ("clear", "white", "black", ...) or
// [r, g, b(, a)] from 0 to 1, fonts as {"name": "Arvo-Bold", "size": 18}.
// Every reader answers nothing for a value it cannot use.
class LayoutValue {
public:
    static std::optional<float> number(const Value& value);
    static std::optional<bool> boolean(const Value& value);
    static std::optional<std::string> string(const Value& value);
    static std::optional<Rect> rect(const Value& value);
    static std::optional<Point> point(const Value& value);
    static std::optional<Size> size(const Value& value);
    static std::optional<Color> color(const Value& value);
    static std::optional<Font> font(const Value& value);
    // "left", "center" or "right".
    static std::optional<TextAlignment> textAlignment(const Value& value);
    // Autoresizing: an integer mask or a list of "flexibleWidth", "flexibleLeftMargin", ...
    static std::optional<uint32_t> autoresizingMask(const Value& value);
    // One of a set of names ("center", "wordWrap", ...).
    template <class E>
    static std::optional<E> oneOf(const Value& value, const std::map<std::string, E>& names) {
        auto it = value.isString() ? names.find(value.asString()) : names.end();
        if (it == names.end()) return std::nullopt;
        return it->second;
    }
    // Says what a property needs; true, as applyLayoutProperty answers for a key it knows.
    static bool invalid(std::string& error, const std::string& key, const std::string& expected) {
        error = "\"" + key + "\" needs " + expected;
        return true;
    }
    // The look of a text, read alike by every view that shows one: "font", "textColor"
    // and "alignment". Answers false for any other key, so the caller reads on.
    template <class TextView>
    static bool textStyle(TextView& view, const std::string& key, const Value& value, std::string& error) {
        if (key == "font") {
            auto f = font(value);
            if (!f) return invalid(error, key, "{\"name\": face, \"size\": points}");
            view.setFont(*f);
        } else if (key == "textColor") {
            auto c = color(value);
            if (!c) return invalid(error, key, "a colour");
            view.setTextColor(*c);
        } else if (key == "alignment") {
            auto a = textAlignment(value);
            if (!a) return invalid(error, key, "\"left\", \"center\" or \"right\"");
            view.setTextAlignment(*a);
        } else {
            return false;
        }
        return true;
    }
};

}  // namespace qm
