#include "libs/remoteconfig/PVXMLRemoteConfig.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include "core/Log.h"

namespace qm {
namespace {

std::string trimmed(const std::string& text) {
    const char* space = " \t\r\n";
    size_t first = text.find_first_not_of(space);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

std::string asText(const xmlChar* text) { return text ? reinterpret_cast<const char*>(text) : ""; }

Value elementValue(xmlNode* element, int depth) {
    Value result = Value::dictionary();
    for (xmlAttr* attribute = element->properties; attribute; attribute = attribute->next) {
        xmlChar* content = xmlNodeListGetString(element->doc, attribute->children, 1);
        result.set(asText(attribute->name), Value(asText(content)));
        xmlFree(content);
    }
    std::string text;
    for (xmlNode* child = element->children; child; child = child->next) {
        if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
            text += asText(child->content);
        } else if (child->type == XML_ELEMENT_NODE && depth < 256) {
            std::string name = asText(child->name);
            Value value = elementValue(child, depth + 1);
            Value& slot = result[name];
            if (slot.isNull()) {
                slot = std::move(value);
            } else {
                if (!slot.isArray()) slot = Value(Value::Array{std::move(slot)});
                slot.push(std::move(value));
            }
        }
    }
    text = trimmed(text);
    if (!text.empty()) result.set(PVXMLRemoteConfig::kTextKey, Value(text));
    return result;
}

}  // namespace

std::optional<Value> PVXMLRemoteConfig::dictionaryFromXml(const Value::Data& data, std::string* error) {
    // No entity expansion, no DTD loading, no network: the document is only read.
    xmlDoc* doc = xmlReadMemory(reinterpret_cast<const char*>(data.data()), int(data.size()), "remote.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) {
        const xmlError* last = xmlGetLastError();
        if (error) *error = last && last->message ? trimmed(last->message) : "not well-formed XML";
        return std::nullopt;
    }
    std::optional<Value> result;
    if (xmlNode* root = xmlDocGetRootElement(doc)) {
        result = Value::dictionary();
        result->set(asText(root->name), elementValue(root, 0));
    } else if (error) {
        *error = "no root element";
    }
    xmlFreeDoc(doc);
    return result;
}

std::optional<Value> PVXMLRemoteConfig::parseDownloadedData(const Value::Data& data) {
    std::string error;
    std::optional<Value> document = dictionaryFromXml(data, &error);
    if (!document) QM_LOG_ERROR("Parse error: %s", error.c_str());
    return document;
}

}  // namespace qm
