/*
 * Runs HTTPRequest::escape over a table of whole URLs: the delimiters that give a URL its
 * structure must come through unchanged, while spaces, quotes, brackets and non-ASCII bytes turn
 * into percent escapes.
 */
#include "libs/http/HTTPRequest.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(HTTPRequestEscape, EscapesWhatMayNotStandInAUrl) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"http://h/a b", "http://h/a%20b"},
        {"http://h/a%20b", "http://h/a%20b"},        // already escaped: left alone
        {"http://h/100%", "http://h/100%25"},        // a stray percent sign
        {"http://h/?q=\"x\"<y>", "http://h/?q=%22x%22%3Cy%3E"},
        {"http://h/caf\xC3\xA9", "http://h/caf%C3%A9"},  // UTF-8 bytes
        {"http://h/a?b=c&d=e#f", "http://h/a?b=c&d=e#f"},
        {"http://h/{x}|^`\\", "http://h/%7Bx%7D%7C%5E%60%5C"},
    };
    // EXPECT lets the loop go on after a mismatch.
    for (const Case& c : cases) EXPECT_EQ(HTTPRequest::escape(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace qm
