#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qm {

// A small XML element tree for what travels inside chat stanzas (message bodies,
// the payloads of custom messages, roster items, profiles): name, namespace,
// attributes in order, child elements and the text directly inside. Read from
// outside text only through parse(), which refuses DTDs and entities, never
// touches the network and bounds size and depth.
class XmlElement {
public:
    static constexpr size_t kMaxTextSize = 64 * 1024;
    static constexpr int kMaxDepth = 24;

    XmlElement() = default;
    explicit XmlElement(std::string name, std::string xmlns = {}) : name_(std::move(name)), xmlns_(std::move(xmlns)) {}

    // One element, or nothing (logged) when the text is malformed, too large,
    // too deep or carries a DTD.
    static std::optional<XmlElement> parse(std::string_view xml);

    const std::string& name() const { return name_; }
    const std::string& xmlns() const { return xmlns_; }
    // The text directly inside this element (its children's text not included).
    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }

    const std::vector<std::pair<std::string, std::string>>& attributes() const { return attributes_; }
    std::optional<std::string> attribute(std::string_view name) const;
    void setAttribute(const std::string& name, std::string value);

    const std::vector<XmlElement>& children() const { return children_; }
    XmlElement& addChild(XmlElement child);
    // The first child with this name (and namespace, when one is given).
    const XmlElement* child(std::string_view name, std::string_view xmlns = {}) const;
    std::vector<const XmlElement*> childrenNamed(std::string_view name) const;

    // The element as text; a namespace is declared where it differs from the parent's.
    std::string toString() const;

private:
    void write(std::string& out, const std::string& parentNs) const;

    std::string name_;
    std::string xmlns_;
    std::string text_;
    std::vector<std::pair<std::string, std::string>> attributes_;
    std::vector<XmlElement> children_;
};

}  // namespace qm
