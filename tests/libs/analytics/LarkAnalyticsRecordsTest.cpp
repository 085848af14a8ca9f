/*
 * Pins down the text of the analytics records, starting with escaped strings and single attributes
 * and going on to whole open, close, event, opt, flow and header records compared character by
 * character. Later tests check properties instead: awkward strings go through the builders and are
 * read back with a JSON parser. The last test joins the builders to a LarkAnalyticsDatabase, where
 * records are stored, staged under a header row and read back as one upload body. The builders are
 * static calls on plain value structs, so the earlier tests need no store.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "libs/analytics/LarkAnalyticsDatabase.h"
#include "libs/analytics/LarkAnalyticsRecords.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

using R = LarkAnalyticsRecords;
using nlohmann::json;

// A whole second, so a fraction in a test comes from the offset added there: kStart + 0.75 must
// print as 1700000000, cut and not rounded.
constexpr double kStart = 1700000000;

// A record is one JSON object and one line feed at its very end.
json parseRecord(const std::string& record) {
    EXPECT_FALSE(record.empty());
    EXPECT_EQ(record.back(), '\n');
    // The first line feed must also be the last byte. A raw line feed inside a field would split
    // the record in two when a body is cut at line feeds.
    EXPECT_EQ(record.find('\n'), record.size() - 1) << record;
    return json::parse(record.substr(0, record.size() - 1));
}

TEST(LarkAnalyticsRecordsTest, EscapesJsonSpecialsAndControlCharacters) {
    struct Case {
        std::string in, out;
    };
    // The raw literals hold the escaped text itself, so the expected form of the two control bytes
    // is twelve characters long. The NUL case passes its length of 3, because a string built from
    // the bare literal would end after the a. Slash, 0x7F and valid UTF-8 pass unchanged, even the
    // line separator U+2028. For broken input the replacement goes byte by byte: the overlong pair
    // C0 AF gives two, the encoded surrogate ED A0 80 gives three.
    const std::vector<Case> cases = {
        {"a\"b\tc", R"(a\"b\tc)"},
        {"back\\slash", R"(back\\slash)"},
        {"\b\f\n\r", R"(\b\f\n\r)"},
        {"\x01\x1f", R"(\u0001\u001f)"},
        {std::string("a\0b", 3), R"(a\u0000b)"},
        {"/ \x7f", "/ \x7f"},
        {"\xC3\xA9 \xF0\x9F\x8E\xAF \xE2\x80\xA8", "\xC3\xA9 \xF0\x9F\x8E\xAF \xE2\x80\xA8"},
        // Bytes that are not UTF-8 become the replacement character.
        {"x\xFFy", "x\xEF\xBF\xBDy"},
        {"cut\xC3", "cut\xEF\xBF\xBD"},
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) EXPECT_EQ(R::escapeString(c.in), c.out) << c.in;
}

TEST(LarkAnalyticsRecordsTest, AttributePieces) {
    // A piece brings its own leading comma unless the final true marks it as the first, so pieces
    // can be appended one after another.
    EXPECT_EQ(R::formatAttributeWithNameValueFirst("dt", "s", true), R"("dt":"s")");
    // Here a missing value is written as null; eventRecord, by contrast, leaves out sv when it has
    // none.
    EXPECT_EQ(R::formatAttributeWithNameValue("dc", std::nullopt), R"(,"dc":null)");
    EXPECT_EQ(R::formatAttributeWithNameValue("n", "a\"b"), R"(,"n":"a\"b")");
    EXPECT_EQ(R::formatNumberAttribute("seq", 2, true), R"("seq":2)");
    // 5000000000 does not fit in 32 bits, so the number has to stay 64 bits wide on its way to the
    // text.
    EXPECT_EQ(R::formatNumberAttribute("dmem", 5000000000LL), R"(,"dmem":5000000000)");
    EXPECT_EQ(R::formatBooleanAttribute("out", false), R"(,"out":false)");
    // Cuts toward zero, so -1.9 gives -1 where a floor would give -2. 3e10 is held at the largest
    // signed 32-bit value and NaN becomes 0; a plain cast of either to a 32-bit integer would be
    // undefined.
    EXPECT_EQ(R::truncatedSeconds(-1.9), -1);
    EXPECT_EQ(R::truncatedSeconds(3e10), 2147483647);
    EXPECT_EQ(R::truncatedSeconds(std::nan("")), 0);
    EXPECT_EQ(R::locationDimensions(52.5, 13.4), R"(,"lat":52.500000,"lng":13.400000)");
    // A longitude of 0 drops the whole pair, although the latitude is set.
    EXPECT_EQ(R::locationDimensions(52.5, 0), "");
    R::CustomDimensions custom;
    // Slots are filled out of order on purpose: the output follows the index, and unset slots
    // leave no trace.
    custom[9] = "z";
    custom[0] = "a\"";
    EXPECT_EQ(R::customDimensions(custom), R"(,"c0":"a\"","c9":"z")");
    EXPECT_EQ(R::customDimensions({}), "");
}

TEST(LarkAnalyticsRecordsTest, FirstAndLaterOpenRecords) {
    R::OpenValues first{"S", kStart + 0.75, 1, "1", 0, {}};
    EXPECT_EQ(R::openRecord(first), "{\"dt\":\"s\",\"u\":\"S\",\"ct\":1700000000,\"nth\":1,\"dd\":\"1\",\"sl\":\"0\"}\n");
    R::OpenValues sameDay{"S2", kStart + 3600.75, 2, "", 3600.4, {}};
    EXPECT_EQ(R::openRecord(sameDay), "{\"dt\":\"s\",\"u\":\"S2\",\"ct\":1700003600,\"nth\":2,\"sl\":\"3600\"}\n");
}

TEST(LarkAnalyticsRecordsTest, CloseRecordCarriesItsLengthOnlyWithinRange) {
    std::string screens;
    // Both calls extend the same string with names already escaped, and the fl list shows them in
    // call order.
    R::addScreenWithName(screens, "menu");
    R::addScreenWithName(screens, "sho\"p");
    // The length is taken from the unrounded times: 1700000100 - 1700000000.75 is 99.25, cut to
    // 99. Subtracting the printed ss from the printed ct would give 100.
    R::CloseValues close{"S", "U", kStart + 0.75, 42.9, kStart + 100, screens, {}};
    EXPECT_EQ(R::closeRecord(close),
              "{\"dt\":\"c\",\"su\":\"S\",\"u\":\"U\",\"ss\":1700000000,\"cta\":42,\"ct\":1700000100,\"ctl\":99,"
              "\"fl\":[\"menu\",\"sho\\\"p\"]}\n");

    struct Case {
        double after;
        const char* ctl;
    };
    // The length is written from 1 up to 399999 and left out at 0 and at 400000, so both edges are
    // tried from both sides. The commas around the searched number keep 1 from matching a longer
    // number such as 10.
    for (Case c : {Case{0, nullptr}, Case{1, ",\"ctl\":1,"}, Case{399999, ",\"ctl\":399999,"}, Case{400000, nullptr}}) {
        R::CloseValues v{"S", "U", kStart, 0, kStart + c.after, "", {}};
        std::string record = R::closeRecord(v);
        if (c.ctl) EXPECT_NE(record.find(c.ctl), std::string::npos) << record;
        else EXPECT_EQ(record.find("ctl"), std::string::npos) << record;
    }
}

TEST(LarkAnalyticsRecordsTest, EventRecords) {
    // Without a customer value and attributes the keys sv and attrs are absent. The value is a
    // string with two decimals, and 5.9 seconds past the start is cut to 5.
    R::EventValues plain{"U", "com-app", "S", "say \"hi\"\tnow", std::nullopt, 0, kStart + 5.9, {}, std::nullopt};
    EXPECT_EQ(R::eventRecord(plain),
              R"({"dt":"e","u":"U","au":"com-app","su":"S","n":"say \"hi\"\tnow","v":"0.00","ct":1700000005})"
              "\n");

    // An empty dictionary differs from no dictionary: it is written as attrs with an empty object.
    R::EventValues purchase{"U", "com-app", "S", "iap", "1.00", 0.99f, kStart, {}, Value::dictionary()};
    EXPECT_EQ(R::eventRecord(purchase),
              R"({"dt":"e","u":"U","au":"com-app","su":"S","n":"iap","sv":"1.00","v":"0.99","ct":1700000000,"attrs":{}})"
              "\n");

    // Attribute values turn into strings, so the number 3 becomes "3", and custom dimensions stand
    // before attrs.
    R::EventValues withAttrs{"U", "k", "S", "shot", std::nullopt, 0, kStart, {}, Value::Dictionary{{"level", 3}, {"who", "a\"b\n"}}};
    withAttrs.dimensions.custom[3] = "gold";
    EXPECT_EQ(R::eventRecord(withAttrs),
              R"({"dt":"e","u":"U","au":"k","su":"S","n":"shot","v":"0.00","ct":1700000000,"c3":"gold",)"
              R"("attrs":{"level":"3","who":"a\"b\n"}})"
              "\n");
}

TEST(LarkAnalyticsRecordsTest, ACustomDimensionStandsJustBeforeTheClosingBrace) {
    R::Dimensions dims;
    dims.custom[3] = "gold";
    const std::string tail = ",\"c3\":\"gold\"}\n";
    for (const std::string& record :
         {R::openRecord({"S", kStart, 1, "1", 0, dims}), R::closeRecord({"S", "U", kStart, 1, kStart + 9, "", dims}),
          R::eventRecord({"U", "k", "S", "n", std::nullopt, 0, kStart, dims, std::nullopt})}) {
        // The subtraction below is unsigned. With a record shorter than the tail it would wrap
        // round and substr would throw, so the test stops here first.
        ASSERT_GE(record.size(), tail.size());
        EXPECT_EQ(record.substr(record.size() - tail.size()), tail) << record;
    }
    dims.latitude = 1.5;
    dims.longitude = -2.25;
    EXPECT_NE(R::openRecord({"S", kStart, 1, "", 0, dims}).find(R"("c3":"gold","lat":1.500000,"lng":-2.250000})"),
              std::string::npos);
}

TEST(LarkAnalyticsRecordsTest, OptAndFlowRecords) {
    EXPECT_EQ(R::createOptEvent("U", true, kStart), "{\"dt\":\"o\",\"u\":\"U\",\"out\":true,\"ct\":1700000000}\n");
    EXPECT_EQ(R::createOptEvent("U", false, kStart), "{\"dt\":\"o\",\"u\":\"U\",\"out\":false,\"ct\":1700000000}\n");

    std::string fresh, old;
    R::addFlowEventWithNameType(fresh, "start\"\t", "e");
    R::addFlowEventWithNameType(fresh, "menu", "s");
    // An entry lacking its name or its type is skipped whole, without a stray comma: the expected
    // list goes straight from start to menu.
    R::addFlowEventWithNameType(fresh, std::nullopt, "e");
    R::addFlowEventWithNameType(fresh, "nameless", std::nullopt);
    R::addFlowEventWithNameType(old, "boot", "e");
    EXPECT_EQ(R::flowRecord({"U", kStart, fresh, old}),
              R"({"dt":"f","u":"U","ss":1700000000,"nw":[{"e":"start\"\t"},{"s":"menu"}],"od":[{"e":"boot"}]})"
              "\n");
    EXPECT_EQ(R::flowRecord({"U", kStart, "", ""}), R"({"dt":"f","u":"U","ss":1700000000,"nw":[],"od":[]})" "\n");
}

// Leaves the advertising identifier, country, country code and identifiers unset, so that a test
// can add just those it looks at. Designated initialisers must follow the order in which the
// struct declares its fields.
R::HeaderValues header() {
    return {.sequenceNumber = 2,
            .storeCreated = 1690000000.5,
            .uuid = "U",
            .installId = "I",
            .appKey = "com-app",
            .appVersion = "1.0 (7)",
            .libraryVersion = "iOS_2.1.19",
            .deviceName = "Linux",
            .systemVersion = "12",
            .deviceModel = "x86_64",
            .availableMemory = 123456789.0,
            .language = "English",
            .timeZoneOffset = 3600,
            .macAddressHash = "abc"};
}

TEST(LarkAnalyticsRecordsTest, HeaderRecords) {
    R::HeaderValues h = header();
    h.identifiers = std::map<std::string, std::string>{{"dd", "1"}, {"fiu", "I"}};
    // The raw literals need the J delimiter because the version text ends in a bracket followed by
    // a quote, which would close a plain raw literal early. A missing country and code are written
    // as null, while a missing advertising identifier leaves no key.
    EXPECT_EQ(R::blobHeaderStringWithSequenceNumber(h),
              R"J({"seq":2,"pa":1690000000,"dt":"h","u":"U","attrs":{"dt":"a","iu":"I","au":"com-app","av":"1.0 (7)",)J"
              R"J("lv":"iOS_2.1.19","dp":"Linux","dov":"12","dmo":"x86_64","dmem":123456789,"dll":"English",)J"
              R"J("dlc":null,"dc":null,"tz":3600,"wmac":"abc"},"ids":{"dd":"1","fiu":"I"}})J"
              "\n");

    R::HeaderValues withAdid = header();
    withAdid.advertisingIdentifier = "AD";
    withAdid.country = "Germany";
    withAdid.countryCode = "DE";
    std::string record = R::blobHeaderStringWithSequenceNumber(withAdid);
    EXPECT_NE(record.find(R"("lv":"iOS_2.1.19","adid":"AD","dp":"Linux")"), std::string::npos) << record;
    EXPECT_NE(record.find(R"("dlc":"Germany","dc":"DE","tz":3600,"wmac":"abc"}})"), std::string::npos) << record;
    EXPECT_EQ(record.find("ids"), std::string::npos);
}

TEST(LarkAnalyticsRecordsTest, HostileTextInAnyFieldKeepsEveryRecordOneValidLine) {
    // The NUL is added as a char, since a literal would be cut there. The closing braces and the
    // quoted key at the end would change the structure of the record if a builder left them
    // unescaped.
    const std::string hostile = std::string("q\"uo'te\\ \n\r\t\x01 nul") + '\0' + " \xF0\x9F\x8E\xAF }{,\"x\":1";
    R::Dimensions dims;
    dims.custom[0] = hostile;
    R::EventValues event{hostile, hostile, hostile, hostile, hostile, 1.5f, kStart, dims,
                         Value::Dictionary{{hostile, hostile}}};
    // Comparing the parsed value with the input shows that escaping loses nothing, the NUL
    // included.
    json e = parseRecord(R::eventRecord(event));
    EXPECT_EQ(e["n"], hostile);
    EXPECT_EQ(e["au"], hostile);
    EXPECT_EQ(e["sv"], hostile);
    EXPECT_EQ(e["c0"], hostile);
    EXPECT_EQ(e["attrs"][hostile], hostile);
    EXPECT_EQ(e["v"], "1.50");

    std::string screens, flow;
    R::addScreenWithName(screens, hostile);
    R::addFlowEventWithNameType(flow, hostile, "e");
    json c = parseRecord(R::closeRecord({hostile, "U", kStart, 0, kStart + 5, screens, dims}));
    EXPECT_EQ(c["fl"][0], hostile);
    EXPECT_EQ(c["su"], hostile);
    json f = parseRecord(R::flowRecord({"U", kStart, flow, flow}));
    EXPECT_EQ(f["nw"][0]["e"], hostile);
    json o = parseRecord(R::openRecord({hostile, kStart, 1, hostile, 0, dims}));
    EXPECT_EQ(o["dd"], hostile);

    R::HeaderValues h = header();
    h.deviceName = hostile;
    h.appVersion = hostile;
    h.country = hostile;
    h.identifiers = std::map<std::string, std::string>{{hostile, hostile}};
    json hd = parseRecord(R::blobHeaderStringWithSequenceNumber(h));
    EXPECT_EQ(hd["attrs"]["dp"], hostile);
    EXPECT_EQ(hd["attrs"]["av"], hostile);
    EXPECT_EQ(hd["attrs"]["dlc"], hostile);
    EXPECT_EQ(hd["ids"][hostile], hostile);
}

class LarkAnalyticsRecordsStoreTest : public test::VirtualTimeTest {};

TEST_F(LarkAnalyticsRecordsStoreTest, StoredBatchesMakeABodyOfJsonLines) {
    LarkAnalyticsDatabase db;
    ASSERT_TRUE(db.setCustomDimensionValue(3, "gold"));
    R::Dimensions dims;
    dims.custom = R::customDimensionsFromStore(db);
    EXPECT_EQ(dims.custom[3], "gold");
    EXPECT_FALSE(dims.custom[2]);

    for (int batch : {2, 3}) {
        ASSERT_TRUE(db.addEventWithBlobString(R::openRecord({"S", kStart, batch, "", 0, dims})));
        ASSERT_TRUE(db.addEventWithBlobString(
            R::eventRecord({LarkAnalyticsDatabase::randomUUID(), "k", "S", "shot\"", std::nullopt, 0, kStart, dims, std::nullopt})));
        R::HeaderValues h = header();
        h.sequenceNumber = batch;
        h.identifiers = db.identifiers();
        int64_t rowId = 0;
        // The header row has to exist before staging, because staging takes the row id that this
        // call fills in.
        ASSERT_TRUE(db.addHeaderWithSequenceNumberBlobStringRowId(batch, R::blobHeaderStringWithSequenceNumber(h), &rowId));
        ASSERT_TRUE(db.stageEventsForUpload(rowId));
    }
    std::string body = db.uploadBlobString();
    std::vector<std::string> kinds;
    size_t start = 0;
    for (size_t end; (end = body.find('\n', start)) != std::string::npos; start = end + 1) {
        json line = json::parse(body.substr(start, end - start));
        kinds.push_back(line["dt"].get<std::string>() + (line.contains("seq") ? std::to_string(line["seq"].get<int>()) : ""));
    }
    // Nothing may follow the last line feed, so the loop must have used up the whole body.
    EXPECT_EQ(start, body.size());
    // Each header comes before its own events although it was stored after them. Headers are shown
    // with their sequence number, hence h2 and h3.
    EXPECT_EQ(kinds, (std::vector<std::string>{"h2", "s", "e", "h3", "s", "e"}));
}

}  // namespace
}  // namespace qm
