/*
 * Exercises XmlElement::parse and toString: one test reads a small message and writes it back, the
 * other feeds in texts that must give no element. Refusals also have to leave a warning in the
 * log, which a LogCapture collects.
 */
#include "libs/chat/XmlElement.h"

#include <gtest/gtest.h>

#include "support/LogCapture.h"

namespace qm {
namespace {

TEST(XmlElementTest, ReadsAndWritesNamesNamespacesAttributesChildrenAndText) {
    auto e = XmlElement::parse(
        "<body><challenge xmlns='urn:x:duel' kind=\"invite\" note='a &amp; b'><token>t&lt;1</token><empty/></challenge>"
        "</body>");
    ASSERT_TRUE(e);
    const XmlElement* c = e->child("challenge", "urn:x:duel");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->attribute("kind"), "invite");
    EXPECT_EQ(c->attribute("note"), "a & b");
    EXPECT_EQ(c->child("token")->text(), "t<1");
    EXPECT_EQ(c->child("token")->xmlns(), "urn:x:duel");  // inherited
    // Attribute values come out in single quotes whichever quotes were read, so kind="invite"
    // becomes kind='invite', and the inherited namespace is not repeated on token.
    EXPECT_EQ(e->toString(),
              "<body><challenge xmlns='urn:x:duel' kind='invite' note='a &amp; b'><token>t&lt;1</token><empty/>"
              "</challenge></body>");
    auto again = XmlElement::parse(e->toString());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->toString(), e->toString());
}

TEST(XmlElementTest, RefusesDtdsEntitiesDepthSizeAndMalformedText) {
    test::LogCapture log(LogLevel::Warning);
    std::string deep;
    // Counting from 0 through kMaxDepth + 1 nests kMaxDepth + 2 elements, which is past the limit
    // while the text stays well formed.
    for (int i = 0; i <= XmlElement::kMaxDepth + 1; ++i) deep += "<a>";
    for (int i = 0; i <= XmlElement::kMaxDepth + 1; ++i) deep += "</a>";
    // In the last case the text alone has kMaxTextSize characters, and the body tags add 13 more,
    // so the document as a whole exceeds that size.
    const std::string cases[] = {
        "",
        "<body>",
        "<body><a></b></body>",
        "<!DOCTYPE body [<!ENTITY x 'boom'>]><body>&x;</body>",
        "<!DOCTYPE body SYSTEM 'http://127.0.0.1:1/x.dtd'><body/>",
        "<body>&undefined;</body>",
        deep,
        "<body>" + std::string(XmlElement::kMaxTextSize, 'x') + "</body>",
    };
    for (const auto& xml : cases) EXPECT_FALSE(XmlElement::parse(xml)) << xml.substr(0, 60);
    EXPECT_TRUE(log.contains("LarkChat: dropped"));
}

}  // namespace
}  // namespace qm
