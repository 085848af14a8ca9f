/*
 * Exercises the static helpers of LarkAnalyticsUploader by comparing what they return with exact
 * bytes or text: the packing of a body, the two addresses and the attribution form. The packed
 * bytes are unpacked again by httplib's decompressor and compared with the input. The address
 * tests first store the host in Settings, which the address builders combine with the key they are
 * given.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>
#include <vector>

#include "core/Random.h"
#include "core/Settings.h"
#include "libs/analytics/LarkAnalyticsUploader.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

class LarkAnalyticsUploaderTest : public test::VirtualTimeTest {};

// Collects the chunks the decompressor hands out; returning true from the callback asks for the
// next one. The check is an EXPECT because gtest's ASSERT needs a void function.
std::string gunzip(const std::vector<uint8_t>& bytes) {
    httplib::detail::gzip_decompressor decompressor;
    std::string out;
    bool ok = decompressor.decompress(reinterpret_cast<const char*>(bytes.data()), bytes.size(),
                                      [&out](const char* data, size_t size) {
                                          out.append(data, size);
                                          return true;
                                      });
    EXPECT_TRUE(ok);
    return out;
}

TEST_F(LarkAnalyticsUploaderTest, GzipGivesOneCompleteStream) {
    // The comparison holds only for an engaged optional, so empty input must give an empty vector,
    // not nullopt and not a gzip header around nothing.
    EXPECT_EQ(LarkAnalyticsUploader::gzipDeflatedDataWithData(""), std::vector<uint8_t>{});
    // Text that hardly compresses, so the output outgrows the first 16 KiB buffer several times.
    std::string body;
    // A choice among 90 characters carries about 6.5 bits, so 60000 of them need roughly 48,700
    // bytes, well above two steps of 16384.
    for (int i = 0; i < 60000; ++i) body += char('!' + Random::shared().uniform(90));
    auto compressed = LarkAnalyticsUploader::gzipDeflatedDataWithData(body);
    ASSERT_TRUE(compressed);
    ASSERT_GT(compressed->size(), 2 * LarkAnalyticsUploader::kDeflateStep);
    // The two bytes that open every gzip stream; a bare zlib or deflate stream would start
    // differently.
    EXPECT_EQ((*compressed)[0], 0x1f);
    EXPECT_EQ((*compressed)[1], 0x8b);
    EXPECT_EQ(gunzip(*compressed), body);
}

TEST_F(LarkAnalyticsUploaderTest, TheStoredKeyMustBeAPlainHostLabel) {
    Settings::shared().set("analytics.beryl.host", "collect.example.test");
    EXPECT_EQ(LarkAnalyticsUploader::uploadURL("com-quietmeridian-free", "com-quietmeridian-free", true),
              "https://com-quietmeridian-free.collect.example.test/api/v2/applications/com-quietmeridian-free/uploads");
    // The second argument is one path segment, so its space, slash and question mark are
    // percent-encoded; false selects http.
    EXPECT_EQ(LarkAnalyticsUploader::uploadURL("key", "a b/c?d", false),
              "http://key.collect.example.test/api/v2/applications/a%20b%2Fc%3Fd/uploads");
    // The key becomes the first label of the host name, where a slash, @, dot, leading hyphen or
    // empty text would give another host or an invalid one. Such keys yield no address at all.
    for (const char* hostile : {"evil.example/x?", "user@evil.example#", "", "-key", "a.b"})
        EXPECT_EQ(LarkAnalyticsUploader::uploadURL(std::string(hostile), "key", true), std::nullopt) << hostile;
    EXPECT_EQ(LarkAnalyticsUploader::uploadURL(std::nullopt, "key", true), std::nullopt);
    EXPECT_EQ(LarkAnalyticsUploader::attributionURL("com-quietmeridian-free", true),
              "https://collect.example.test/fb_install/com-quietmeridian-free");
}

TEST_F(LarkAnalyticsUploaderTest, AttributionFormValuesAreEscaped) {
    // The date loses its fraction without rounding: 1767225600.9 becomes 1767225600.
    EXPECT_EQ(LarkAnalyticsUploader::attributionBody("a=b&c", 1767225600.9, std::string("AD-1"), std::string("ID 2")),
              "fb_attrib_first=a%3Db%26c&fb_attrib_first_date=1767225600&dpid_type=adid&dpid=AD-1&install_id=ID%202");
    // A missing identifier takes its whole field away, and dpid_type goes with dpid.
    EXPECT_EQ(LarkAnalyticsUploader::attributionBody("x", 5, std::nullopt, std::nullopt),
              "fb_attrib_first=x&fb_attrib_first_date=5");
}

}  // namespace
}  // namespace qm
