/*
 * Turns an XML text into a tree of XmlElement values and back. parse() has libxml2 read the text,
 * refuses any document with a DTD, copies the nodes through convert() and frees the libxml2
 * document, so the result holds no pointer into it. toString() escapes as it writes and declares a
 * namespace only where it differs from the parent's. A failed parse gives nullopt and a log line,
 * never a partial tree.
 */
#include "libs/chat/XmlElement.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include "core/Log.h"

namespace qm {
namespace {

void escapeInto(std::string& out, std::string_view text, bool attribute) {
    // Works byte by byte, which suits UTF-8: the bytes of a multi-byte character never equal one
    // of these ASCII signs.
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += attribute ? "&quot;" : "\""; break;
            case '\'': out += attribute ? "&apos;" : "'"; break;
            default: out += c;
        }
    }
}

std::string text(const xmlChar* s) { return s ? reinterpret_cast<const char*>(s) : std::string(); }

bool convert(xmlNode* node, XmlElement& out, int depth) {
    // The root is depth 0. The limit bounds this recursion, and going past it rejects the whole
    // text.
    if (depth > XmlElement::kMaxDepth) return false;
    out = XmlElement(text(node->name), node->ns ? text(node->ns->href) : std::string());
    for (xmlAttr* a = node->properties; a; a = a->next) {
        xmlChar* value = xmlNodeListGetString(node->doc, a->children, 1);
        // Attributes keep their prefix in the key, as in "xml:lang", while elements are stored by
        // local name plus namespace.
        std::string name = a->ns && a->ns->prefix ? text(a->ns->prefix) + ":" + text(a->name) : text(a->name);
        out.setAttribute(name, text(value));
        xmlFree(value);
    }
    // Collects all text directly inside the element: "a<b/>c" gives the text "ac" and a child b,
    // so where the child stood within the text is not kept.
    std::string inner;
    for (xmlNode* c = node->children; c; c = c->next) {
        if (c->type == XML_ELEMENT_NODE) {
            XmlElement child;
            if (!convert(c, child, depth + 1)) return false;
            out.addChild(std::move(child));
        } else if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
            inner += text(c->content);
        } else if (c->type == XML_ENTITY_REF_NODE) {
            return false;  // entities are never expanded
        }
    }
    out.setText(std::move(inner));
    return true;
}

}  // namespace

std::optional<XmlElement> XmlElement::parse(std::string_view xml) {
    if (xml.empty() || xml.size() > kMaxTextSize) {
        QM_LOG_WARN("LarkChat: dropped an XML text of %zu bytes", xml.size());
        return std::nullopt;
    }
    // No DTD loading, no entity expansion, no network; errors go to our log, not stderr.
    int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA;
    xmlDoc* doc = xmlReadMemory(xml.data(), int(xml.size()), "stanza.xml", "UTF-8", options);
    std::optional<XmlElement> result;
    // Even an empty DOCTYPE creates an internal subset, so its mere presence rejects the text.
    if (doc && !doc->intSubset && !doc->extSubset) {
        if (xmlNode* root = xmlDocGetRootElement(doc)) {
            XmlElement element;
            if (convert(root, element, 0)) result = std::move(element);
        }
    }
    if (doc) xmlFreeDoc(doc);
    if (!result) QM_LOG_WARN("LarkChat: dropped malformed XML (%zu bytes)", xml.size());
    return result;
}

std::optional<std::string> XmlElement::attribute(std::string_view name) const {
    for (const auto& [key, value] : attributes_)
        if (key == name) return value;
    return std::nullopt;
}

void XmlElement::setAttribute(const std::string& name, std::string value) {
    // Replacing in place keeps each key unique and the order unchanged, so attribute() can stop at
    // its first match.
    for (auto& [key, old] : attributes_)
        if (key == name) {
            old = std::move(value);
            return;
        }
    attributes_.emplace_back(name, std::move(value));
}

XmlElement& XmlElement::addChild(XmlElement child) {
    children_.push_back(std::move(child));
    return children_.back();
}

const XmlElement* XmlElement::child(std::string_view name, std::string_view xmlns) const {
    // An empty xmlns matches any namespace. The first match in order wins, and the pointer refers
    // to an element this one still owns.
    for (const auto& c : children_)
        if (c.name_ == name && (xmlns.empty() || c.xmlns_ == xmlns)) return &c;
    return nullptr;
}

std::vector<const XmlElement*> XmlElement::childrenNamed(std::string_view name) const {
    std::vector<const XmlElement*> found;
    for (const auto& c : children_)
        if (c.name_ == name) found.push_back(&c);
    return found;
}

std::string XmlElement::toString() const {
    std::string out;
    write(out, {});
    return out;
}

void XmlElement::write(std::string& out, const std::string& parentNs) const {
    out += '<';
    out += name_;
    // A body in the same namespace as its message gets no xmlns of its own; the root, written with
    // an empty parent namespace, declares any it has.
    if (!xmlns_.empty() && xmlns_ != parentNs) {
        out += " xmlns='";
        escapeInto(out, xmlns_, true);
        out += '\'';
    }
    for (const auto& [key, value] : attributes_) {
        // The namespace was written from xmlns_ above, and a second xmlns would make the tag
        // malformed.
        if (key == "xmlns") continue;
        out += ' ';
        out += key;
        out += "='";
        escapeInto(out, value, true);
        out += '\'';
    }
    if (text_.empty() && children_.empty()) {
        out += "/>";
        return;
    }
    out += '>';
    escapeInto(out, text_, false);
    // An element without a namespace passes its parent's on, so a grandchild in that same one does
    // not declare it again.
    const std::string& ns = xmlns_.empty() ? parentNs : xmlns_;
    for (const auto& c : children_) c.write(out, ns);
    out += "</";
    out += name_;
    out += '>';
}

}  // namespace qm
