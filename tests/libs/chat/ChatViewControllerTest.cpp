/*
 * Runs the chat screen in a test window together with a real LarkChatManager and the message
 * database. Messages reach the screen in three ways: rows stored before it opens, stanzas handed
 * to the manager, and direct calls of addMessage. What the manager sends is caught by an observer,
 * and the server it connects to is a local one. The layout tests compare exact frames, so they
 * depend on the patched font and on the picture sizes that SetUp prepares before a screen is made.
 */
#include "libs/chat/ChatViewController.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "core/Paths.h"
#include "core/Settings.h"
#include "libs/chat/Contact.h"
#include "libs/chat/LarkChatDatabase.h"
#include "libs/chat/LarkChatManager.h"
#include "libs/chat/MessageCell.h"
#include "support/ScreenTest.h"
#include "support/SilentServer.h"
#include "ui/ImageAsset.h"
#include "ui/Button.h"
#include "ui/FontFace.h"
#include "ui/FontRegistry.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutLoader.h"
#include "ui/NavigationController.h"
#include "ui/RemoteImageView.h"
#include "ui/TableView.h"
#include "ui/TextField.h"
#include "ui/TextView.h"
#include "ui/Window.h"

namespace qm {
namespace {

// A copy of the message face whose lines are exactly 10 points high at the message's 12 points
// (an em of 2400 units, a line of ascender 1600 and descender -400 without gap), so that a text
// of n lines is 10 n high whatever the installed font's own metrics.
void writeTenPointLineFace(const std::filesystem::path& folder) {
    auto original = FontRegistry::sharedFontRegistry().resolve(FontRegistry::kDefaultFace);
    ASSERT_TRUE(original);
    std::ifstream in(original->file, std::ios::binary);
    std::string font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(font.size(), 12u);
    // Font files store numbers with the high byte first, so each byte shifts the earlier ones up
    // by eight bits. at() throws on an offset beyond the file instead of reading past it.
    auto read = [&](size_t at, int bytes) {
        uint32_t v = 0;
        for (int i = 0; i < bytes; ++i) v = v << 8 | uint8_t(font.at(at + size_t(i)));
        return v;
    };
    // Stores the low 16 bits, high byte first; a negative value goes in as two's complement, so
    // -400 becomes 0xFE70.
    auto write16 = [&](size_t at, int v) {
        font.at(at) = char((v >> 8) & 0xff);
        font.at(at + 1) = char(v & 0xff);
    };
    int patched = 0;
    // The file starts with a 12-byte header holding the table count at offset 4. After it come
    // 16-byte entries with the tag first and the table's offset at byte 8, so the third entry
    // starts at 12 + 32 = 44.
    for (uint32_t i = 0, n = read(4, 2); i < n; ++i) {
        const size_t entry = 12 + 16 * size_t(i);
        const std::string tag = font.substr(entry, 4);
        const size_t table = read(entry + 8, 4);
        if (tag == "head") {
            write16(table + 18, 2400);  // units per em
            ++patched;
        } else if (tag == "hhea") {
            write16(table + 4, 1600);  // ascender
            write16(table + 6, -400);  // descender
            write16(table + 8, 0);     // line gap
            ++patched;
        }
    }
    // Both tables must have been found: with only one patched, the em and the line metrics would
    // not fit together and lines would not be 10 high.
    ASSERT_EQ(patched, 2);
    // The copy keeps the original's file name. The unnamed stream is closed at the end of this
    // statement, so the file is complete before the font registry looks for it.
    std::ofstream(folder / original->file.filename(), std::ios::binary) << font;
}

// Owns the whole chat: manager, contacts, screen and, for a pushed chat, the navigation stack. The
// screen gets the manager as a raw pointer, so the manager has to live longer than the screen.
class ChatScreenTest : public test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // A failed ASSERT inside the helper leaves only the helper, not SetUp; the line height
        // check below stops the test if the patched face is not in use.
        writeTenPointLineFace(fonts.path());
        auto folders = FontRegistry::fontFolders();
        // The first place lets the patched copy be found ahead of the installed font, while the
        // other folders stay available for the remaining faces.
        folders.insert(folders.begin(), fonts.path());
        FontRegistry::setFontFolders(folders);
        // (1600 + 400) / 2400 x 12 points = 10.
        ASSERT_EQ(FontRegistry::sharedFontRegistry().faceNamed(FontRegistry::kDefaultFace)->lineHeight(12), 10);
        // The bubble pictures at the sizes the game's art has.
        for (const char* colour : {"orange", "aqua"}) {
            writeImage(std::string(colour) + ".png", 48, 30);
            writeImage(std::string(colour) + "left.png", 10, 30);
            writeImage(std::string(colour) + "right.png", 10, 30);
        }
        LayoutLoader::setLayoutFolder(Paths::shared().resources() / "layouts");
        LarkChatDatabase::resetSharedInstance();
        // The host is the name used in chat addresses, while the connection itself goes to the
        // loopback address and the port the test server was given. All three are set before the
        // manager is created and connects.
        Settings::shared().set("chat.host", "chat.test");
        Settings::shared().set("chat.serverAddress", "127.0.0.1");
        Settings::shared().set("chat.port", server.port());
        chat = std::make_unique<LarkChatManager>();
        // The token is also the prefix of each user's name in the addresses, as address() writes
        // it.
        chat->setAppToken("larkrow_vessel");
        ASSERT_TRUE(chat->connectWithIDAndNickname("me", "Me"));
        // Set after connecting, so the list leaves out what was sent during the connection.
        chat->setSendObserver([this](const std::string& xml) { sent.push_back(xml); });
        friendContact = Contact::contactWithId("anna");
        friendContact->setName("Anna");
        friendContact->setPicture("http://127.0.0.1:1/anna.png");
        me = Contact::contactWithId("me");
        me->setPicture("http://127.0.0.1:1/me.png");
    }
    // The views go first, then the window's hold on them, and only then the manager the screen
    // points to. Freeing the manager earlier would leave the screen with a dangling pointer.
    void TearDown() override {
        screen.reset();
        stack.reset();
        window->setRootViewController(nullptr);
        chat.reset();
        LarkChatDatabase::resetSharedInstance();
        FontRegistry::reset();
        ScreenTest::TearDown();
    }
    // Derives the status from the sender, seen from the user "me". The insert reports failure with
    // a negative number, which ends the helper.
    void store(const std::string& text, const std::string& sender, const std::string& receiver, double at, bool read) {
        ASSERT_GE(LarkChatDatabase::sharedInstance().insertMessageSenderReceiverStatusCreatedAtRead(
                      text, sender, receiver, sender == "me" ? "sent" : "received", at, read),
                  0);
    }
    // Shows the chat either alone or, when pushed, on top of a plain controller, so that there is
    // something to go back to when it closes. The half second lets loading, layout and scrolling
    // finish.
    void open(bool pushed = false) {
        screen = std::make_shared<ChatViewController>(chat.get());
        screen->setContact(friendContact);
        screen->setMyContact(me);
        if (pushed) {
            stack = std::make_shared<NavigationController>(std::make_shared<ViewController>());
            show(stack);
            stack->pushViewController(screen, false);
        } else {
            show(screen);
        }
        advanceTime(0.5);
    }
    // Gives null if the table has no cell for the row or the cell is of another type, so callers
    // check the result before using it.
    MessageCell* bubble(int row) {
        return dynamic_cast<MessageCell*>(screen->tableView->cellForRowAtIndexPath({0, row}));
    }
    static std::string address(const std::string& id) { return "larkrow_vessel_" + id + "@chat.test/phone"; }
    // The text goes into the XML as it stands, so it must not contain characters such as & or <.
    void messageFrom(const std::string& id, const std::string& text) {
        chat->receiveStanza("<message type='chat' from='" + address(id) + "'><body>" + text + "</body></message>");
        advanceTime(0.5);
    }
    // Counts only chat stanzas and accepts either kind of quote around the attribute, so other
    // traffic of the manager doesn't disturb the numbers.
    size_t sentChats() const {
        size_t n = 0;
        for (const auto& s : sent) n += s.find("type='chat'") != std::string::npos || s.find("type=\"chat\"") != std::string::npos;
        return n;
    }
    // One point of tolerance absorbs rounding in the scroll position.
    bool atBottom() const {
        return screen->tableView->contentOffset().y >= screen->tableView->maximumContentOffset().y - 1;
    }

    test::TempDir fonts;
    test::SilentServer server;
    std::unique_ptr<LarkChatManager> chat;
    std::shared_ptr<Contact> friendContact, me;
    std::shared_ptr<ChatViewController> screen;
    std::shared_ptr<NavigationController> stack;
    std::vector<std::string> sent;
};

TEST_F(ChatScreenTest, OpensOnTheLastTenOldestFirstAndMarksOnlyTheContactsUnreadRead) {
    for (int i = 0; i < 15; ++i) {
        // Even numbers come from the contact, odd ones from the user, and all start unread.
        bool fromAnna = i % 2 == 0;
        store("m" + std::to_string(i), fromAnna ? "anna" : "me", fromAnna ? "me" : "anna", 1000 + i, false);
    }
    // Newer than the whole conversation with anna, so it would show up as the last row if the
    // other sender were not left out.
    store("from bob", "bob", "me", 2000, false);
    open();
    ASSERT_EQ(screen->tableView->numberOfRowsInSection(0), 10);
    // Of m0 to m14 the last ten are m5 to m14.
    EXPECT_EQ(screen->messages().front()["message"].asString(), "m5");
    EXPECT_EQ(screen->messages().back()["message"].asString(), "m14");
    EXPECT_EQ(screen->title(), "Anna");

    // A limit of 20 exceeds the 15 stored, so the messages that were not shown are examined as
    // well. The number is taken from the text, which makes the order of the result irrelevant.
    auto stored = LarkChatDatabase::sharedInstance().getMessagesBetweenAndUserLimit("anna", "me", 20);
    ASSERT_EQ(stored.size(), 15u);
    for (const auto& m : stored) {
        std::string text = m["message"].asString();
        int i = std::stoi(text.substr(1));
        // True for 6, 8, 10, 12 and 14. m4 is the contact's but was not shown, and m7 was shown
        // but is the user's own, so both stay unread.
        bool shouldBeRead = i >= 5 && i % 2 == 0;  // the contact's among the ten shown
        EXPECT_EQ(m["read"].asBool(), shouldBeRead) << text;
    }
    auto bob = LarkChatDatabase::sharedInstance().getMessagesBetweenAndUserLimit("bob", "me", 5);
    ASSERT_EQ(bob.size(), 1u);
    EXPECT_FALSE(bob[0]["read"].asBool());
}

TEST_F(ChatScreenTest, AddsTheContactsMessagesOnlyAndAlwaysScrolls) {
    for (int i = 0; i < 10; ++i) store("line " + std::to_string(i), "anna", "me", 1000 + i, true);
    open();
    // Moved to the top first, so that being at the bottom afterwards can only come from the
    // arriving message.
    screen->tableView->setContentOffset({0, 0});
    messageFrom("bob", "not for this chat");
    EXPECT_EQ(screen->tableView->numberOfRowsInSection(0), 10);
    // The foreign message adds no row, yet the table still scrolls down.
    EXPECT_TRUE(atBottom());
    messageFrom("anna", "hello there");
    ASSERT_EQ(screen->tableView->numberOfRowsInSection(0), 11);
    EXPECT_EQ(screen->messages().back()["message"].asString(), "hello there");
    EXPECT_TRUE(atBottom());
}

TEST_F(ChatScreenTest, SendsWithTheButtonAndReturnAndNeverAnEmptyText) {
    open();
    ASSERT_TRUE(tapView(static_cast<View&>(*screen->inputField)));
    advanceTime(0.5);  // the bar rides with the keyboard
    // The field has the focus but no text: nothing is sent and no row appears.
    screen->sendMessage();
    EXPECT_EQ(sentChats(), 0u);
    EXPECT_EQ(screen->tableView->numberOfRowsInSection(0), 0);

    typeText("first");
    ASSERT_TRUE(tapView(static_cast<View&>(*screen->sendMessageButton)));
    EXPECT_EQ(sentChats(), 1u);
    EXPECT_EQ(screen->inputField->text(), "");
    // The field is tapped again so that typing surely has a focused target after the button was
    // used.
    ASSERT_TRUE(tapView(static_cast<View&>(*screen->inputField)));
    advanceTime(0.5);
    // The check mark takes several bytes in UTF-8 and must come back unchanged from both the
    // screen and the database.
    typeText("second ✓");
    pressKey(EditKey::Return);
    advanceTime(0.5);
    EXPECT_EQ(sentChats(), 2u);
    EXPECT_EQ(screen->inputField->text(), "");
    ASSERT_EQ(screen->tableView->numberOfRowsInSection(0), 2);
    EXPECT_EQ(screen->messages()[1]["message"].asString(), "second ✓");
    auto stored = LarkChatDatabase::sharedInstance().getMessagesBetweenAndUserLimit("anna", "me", 5);
    ASSERT_EQ(stored.size(), 2u);
    // The database returns the newest message first, the opposite of the screen's list, where the
    // same message has index 1.
    EXPECT_EQ(stored[0]["message"].asString(), "second ✓");
}

TEST_F(ChatScreenTest, RowHeightsFollowTheWrappedTextWithinTheirLimits) {
    // Even an empty text gets the smallest row, 54.
    EXPECT_EQ(MessageCell::cellHeightForMessage(""), 54);
    EXPECT_EQ(MessageCell::cellHeightForMessage("one line"), 54);
    std::string thousandLines;
    for (int i = 0; i < 1000; ++i) thousandLines += "x\n";
    // Three shapes of text: short lines, one word far too wide for a line, and so many lines that
    // the height limit has to cut in.
    for (const std::string& text : {std::string("a\nb\nc"), std::string(600, 'w') + " end", thousandLines}) {
        Size s = MessageCell::messageSize(text);
        EXPECT_LE(s.width, MessageCell::kTextWidth);
        EXPECT_LE(s.height, MessageCell::kTextHeightLimit);
        float h = MessageCell::cellHeightForMessage(text);
        // Below a text height of 18 the row is 54; from 18 on it is the height plus 36. Both rules
        // give 54 at 18, so the row height doesn't jump there.
        EXPECT_EQ(h, s.height + 32 >= 50 ? s.height + 36 : 54) << text.substr(0, 10);
    }
    // Lines of the message face are 10 high: one line (10 + 32) stays below 50; two (20 + 32)
    // reach it and get 4 more; a text 40 high gets 76.
    struct Case {
        const char* text;
        float height, row;
    };
    for (const Case& c : {Case{"one line", 10, 54}, Case{"two\nlines", 20, 56}, Case{"a\nb\nc\nd", 40, 76}}) {
        EXPECT_EQ(MessageCell::messageSize(c.text).height, c.height) << c.text;
        EXPECT_EQ(MessageCell::cellHeightForMessage(c.text), c.row) << c.text;
    }
}

TEST_F(ChatScreenTest, OwnBubblesSitRightInAquaAndTheContactsLeftInOrange) {
    store("hi from anna", "anna", "me", 1000, true);
    store("hi from me", "me", "anna", 1001, true);
    open();
    // A sender with a resource is still the contact; a message without a date gets none.
    screen->addMessage(Value(Value::Dictionary{{"message", "no date"}, {"sender", "anna/phone"}, {"read", false}}));
    advanceTime(0.5);
    MessageCell* theirs = bubble(0);
    MessageCell* mine = bubble(1);
    ASSERT_TRUE(theirs && mine);
    EXPECT_EQ(theirs->position(), MessageCell::kContactSide);
    EXPECT_EQ(theirs->messageBackground()->image()->name(), "orange.png");
    EXPECT_EQ(theirs->messageBackgroundLeft()->image()->name(), "orangeleft.png");
    EXPECT_EQ(theirs->messageBackgroundRight()->image()->name(), "orangeright.png");
    EXPECT_EQ(theirs->avatar->url(), friendContact->picture());
    EXPECT_NE(mine->position(), MessageCell::kContactSide);
    EXPECT_EQ(mine->messageBackground()->image()->name(), "aqua.png");
    EXPECT_EQ(mine->messageBackgroundRight()->image()->name(), "aquaright.png");
    EXPECT_EQ(mine->avatar->url(), me->picture());
    // Each piece where the bubble layout puts it: the contact's from the left, the own from the
    // right; the edges 10 wide as their pictures; a one-line text gives E = 10 + 4.
    const float W = mine->contentView()->bounds().size.width;
    // Both cells share one content size, so W and H serve for either side. The row of 54 is the
    // minimum for a one-line text.
    const float H = mine->contentView()->bounds().size.height;
    ASSERT_EQ(theirs->contentView()->bounds().size, (Size{W, H}));
    ASSERT_EQ(H, 54);
    const float E = 14, edge = 10;
    const Size St = MessageCell::messageSize("hi from anna"), Sm = MessageCell::messageSize("hi from me");
    ASSERT_EQ(St.height, 10);
    ASSERT_EQ(Sm.height, 10);
    // The width of the date depends on its text and font, so it is measured and not written as a
    // number. The avatar's size is likewise taken from one cell and required of the other.
    const Size dateT = theirs->messageDateLabel->sizeThatFits({W, H});
    const Size dateM = mine->messageDateLabel->sizeThatFits({W, H});
    const Size face = mine->avatar->frame().size;
    ASSERT_EQ(theirs->avatar->frame().size, face);
    // One piece of a bubble with its actual and its expected frame; the name tells in a failure
    // which piece is off.
    struct Placed {
        const char* what;
        Rect got, want;
    };
    // The contact's middle starts at 60. The own one is its mirror image and ends 60 before the
    // right border, so its x also depends on the text width.
    const float midT = edge + 50, midM = W - (edge + 50) - Sm.width;
    // The date ends 5 above the bottom of the row, and the avatar stands directly on the date.
    const float dateYT = H - dateT.height - 5, dateYM = H - dateM.height - 5;
    const Placed placed[] = {
        {"their text", theirs->messageView->frame(), {{edge + 44, 8}, {St.width + 10, E}}},
        {"their middle", theirs->messageBackground()->frame(), {{midT, 8}, {St.width, E}}},
        {"their left edge", theirs->messageBackgroundLeft()->frame(), {{midT - edge, 8}, {edge, E}}},
        {"their right edge", theirs->messageBackgroundRight()->frame(), {{midT + St.width, 8}, {edge, E}}},
        {"their date", theirs->messageDateLabel->frame(), {{45, dateYT}, dateT}},
        {"their avatar", theirs->avatar->frame(), {{5, dateYT - face.height}, face}},
        {"my text", mine->messageView->frame(), {{W - (edge + 56) - Sm.width, 6}, {Sm.width + 10, E}}},
        {"my middle", mine->messageBackground()->frame(), {{midM, 6}, {Sm.width, E}}},
        {"my left edge", mine->messageBackgroundLeft()->frame(), {{midM - edge, 6}, {edge, E}}},
        {"my right edge", mine->messageBackgroundRight()->frame(), {{midM + Sm.width, 6}, {edge, E}}},
        {"my date", mine->messageDateLabel->frame(), {{W - dateM.width - 45, dateYM}, dateM}},
        {"my avatar", mine->avatar->frame(), {{W - face.width - 5, dateYM - face.height}, face}},
    };
    for (const Placed& p : placed) EXPECT_EQ(p.got, p.want) << p.what;
    EXPECT_EQ(theirs->messageView->label()->textAlignment(), TextAlignment::Left);
    EXPECT_EQ(mine->messageView->label()->textAlignment(), TextAlignment::Right);
    EXPECT_EQ(theirs->messageDateLabel->textAlignment(), TextAlignment::Left);
    EXPECT_EQ(mine->messageDateLabel->textAlignment(), TextAlignment::Right);
    EXPECT_FALSE(theirs->messageDateLabel->text().empty());
    // The third row came from "anna/phone" without a date: the part after the slash is ignored
    // when choosing the side, and the date label stays empty.
    ASSERT_TRUE(bubble(2));
    EXPECT_EQ(bubble(2)->position(), MessageCell::kContactSide);
    EXPECT_TRUE(bubble(2)->messageDateLabel->text().empty());
    // The bubble sits behind the text.
    const auto& subviews = mine->contentView()->subviews();
    // Earlier subviews are drawn first, so the three bubble pieces must take the first three
    // places; their order among themselves doesn't matter.
    ASSERT_GE(subviews.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(subviews[i] == mine->messageBackground() || subviews[i] == mine->messageBackgroundLeft() ||
                    subviews[i] == mine->messageBackgroundRight());
}

TEST_F(ChatScreenTest, TheBubblesKeepTheirCornersAndStretchBetweenTheirCaps) {
    // Four lines of 10 plus 4 make a bubble 44 high, more than the picture's 30, so the pieces
    // have to stretch.
    const std::string text = "the first line of this message\nsecond\nthird\nfourth";
    store(text, "anna", "me", 1000, true);
    open();
    MessageCell* cell = bubble(0);
    ASSERT_TRUE(cell);
    const auto& middle = cell->messageBackground();
    EXPECT_EQ(middle->leftCapWidth(), 24);
    EXPECT_EQ(middle->topCapHeight(), 15);
    // No left cap means that the edge is not split across its width; the top cap still keeps the
    // corners.
    for (const auto& edge : {cell->messageBackgroundLeft(), cell->messageBackgroundRight()}) {
        EXPECT_EQ(edge->leftCapWidth(), 0);
        EXPECT_EQ(edge->topCapHeight(), 15);
    }
    // Drawing fills the list of strips that piecesOf reads.
    drawWindow();
    // The pieces each picture was drawn in, in window points, row by row.
    auto piecesOf = [&](const std::string& picture) {
        // Picks out the strips of one picture. Each vertex is two floats and a piece starts every
        // six vertices, with the first and the fourth as opposite corners, hence the offsets 6 and
        // 7 into xy.
        std::vector<Rect> pieces;
        for (const auto& strip : graphics->strips()) {
            if (strip.textureName != picture) continue;
            // Only four vertices are required from the start of a piece, so a last piece without
            // the two that join it to a next one still counts: 52 vertices give nine pieces.
            for (size_t first = 0; first + 4 <= strip.xy.size() / 2; first += 6) {
                const float x0 = strip.xy[2 * first], y0 = strip.xy[2 * first + 1];
                pieces.push_back({{x0, y0}, {strip.xy[2 * first + 6] - x0, strip.xy[2 * first + 7] - y0}});
            }
        }
        return pieces;
    };
    // The middle (48 by 30) keeps 24 on the left and 23 on the right, 15 on top and 14 below.
    const Rect m = middle->convertRectToView(middle->bounds(), nullptr);
    // The rectangle is in window coordinates, the same as the drawn strips, so positions can be
    // compared directly.
    ASSERT_EQ(m.size, (Size{MessageCell::messageSize(text).width, 44}));
    // The caps take 24 + 23 = 47 points; only a wider bubble leaves a middle column with a
    // positive width.
    ASSERT_GT(m.size.width, 47);
    // One picture column and one row between the caps stretch: 48 - 24 - 1 = 23 and 30 - 15 - 1 =
    // 14. At a height of 44 the rows are 15, 15 and 14.
    const float columns[] = {24, m.size.width - 47, 23}, rows[] = {15, 44 - 29, 14};
    const auto pieces = piecesOf("orange.png");
    ASSERT_EQ(pieces.size(), 9u);
    // The pieces come row by row from the top left, so i runs through the columns first. Each
    // origin is the bubble's origin plus the columns and rows before it.
    for (int row = 0, i = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column, ++i) {
            SCOPED_TRACE(i);
            const float x = m.origin.x + (column > 0 ? columns[0] : 0) + (column > 1 ? columns[1] : 0);
            const float y = m.origin.y + (row > 0 ? rows[0] : 0) + (row > 1 ? rows[1] : 0);
            EXPECT_NEAR(pieces[size_t(i)].origin.x, x, 1e-3);
            EXPECT_NEAR(pieces[size_t(i)].origin.y, y, 1e-3);
            EXPECT_NEAR(pieces[size_t(i)].size.width, columns[column], 1e-3);
            EXPECT_NEAR(pieces[size_t(i)].size.height, rows[row], 1e-3);
        }
    // The edges keep their whole width and stretch in height only.
    for (const char* picture : {"orangeleft.png", "orangeright.png"}) {
        SCOPED_TRACE(picture);
        const auto edge = piecesOf(picture);
        // One column by three rows, with the same row heights as the middle, so the corners of
        // edge and middle meet at the same height.
        ASSERT_EQ(edge.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(edge[i].size.width, 10, 1e-3);
            EXPECT_NEAR(edge[i].size.height, rows[i], 1e-3);
        }
    }
}

TEST_F(ChatScreenTest, EveryBubbleShowsItsWholeTextWrappedAsItsRowWasMeasured) {
    std::string words;
    while (words.size() < 300) words += "sniper ";
    // The loop ends at 43 x 7 = 301 characters, so this removes just the last space.
    words.resize(300);
    const std::string messages[] = {
        "hi",
        words,
        std::string(300, 'w'),  // one word longer than a line
        "https://example.com/quietmeridian/duel?challenge=8f3a2c91d0e7b6a5&from=anna_the_sharpshooter",
        "\xF0\x9F\x8E\xAF\xF0\x9F\x94\xA5 nice shot! \xF0\x9F\x98\x80\xF0\x9F\x91\x8D",
    };
    open();
    for (const std::string& text : messages) {
        // Each text is added twice, first with anna as sender and then with her as receiver, so
        // even rows are hers and odd rows the user's own.
        screen->addMessage(Value(Value::Dictionary{{"message", text}, {"sender", "anna"}, {"createdAt", 1000.0}}));
        screen->addMessage(Value(Value::Dictionary{{"message", text}, {"receiver", "anna"}, {"createdAt", 1000.0}}));
    }
    advanceTime(0.5);
    int row = 0;
    for (const std::string& text : messages) {
        for (int side = 0; side < 2; ++side, ++row) {
            SCOPED_TRACE(text.substr(0, 12));
            SCOPED_TRACE(side ? "mine" : "theirs");
            // Not all rows fit on the screen, so the row is brought into view before its cell is
            // asked for.
            screen->tableView->scrollRectToVisible(screen->tableView->rectForRowAtIndexPath({0, row}), false);
            advanceTime(0.1);
            MessageCell* cell = bubble(row);
            ASSERT_TRUE(cell);
            // Layout is forced here because the frames read below are only valid after it.
            cell->layoutIfNeeded();
            cell->messageView->layoutIfNeeded();
            const Size S = MessageCell::messageSize(text);
            EXPECT_LE(S.width, MessageCell::kTextWidth);
            // Picks the two long texts by their length in bytes. With lines of 10 and type of 12
            // points, more than 36 means at least four lines.
            if (text.size() >= 300) {
                EXPECT_GT(S.height, 3 * MessageCell::kFontSize);  // several lines
            }
            EXPECT_EQ(cell->frame().size.height, MessageCell::cellHeightForMessage(text));
            // The text view lies within its row...
            const Rect view = cell->messageView->frame();
            const Size content = cell->contentView()->bounds().size;
            EXPECT_GE(view.origin.x, 0);
            EXPECT_LE(view.origin.x + view.size.width, content.width);
            EXPECT_LE(view.origin.y + view.size.height, content.height);
            // ...and shows all of its text, wrapped into the lines the row was measured for.
            const Rect label = cell->messageView->label()->frame();
            const Point offset = cell->messageView->contentOffset();
            // Measured again at the label's real width with practically unlimited height. A label
            // narrower than the width used for the row could wrap into more lines and give another
            // height.
            EXPECT_EQ(cell->messageView->label()->sizeThatFits({label.size.width, 1e6f}).height, S.height);
            // Taking off the scroll offset gives the position as seen inside the text view; start
            // and end must both lie within its size or part of the text would be cut off.
            EXPECT_GE(label.origin.y - offset.y, 0);
            EXPECT_LE(label.origin.y - offset.y + S.height, view.size.height);
            EXPECT_GE(label.origin.x - offset.x, 0);
            EXPECT_LE(label.origin.x - offset.x + S.width, view.size.width);
        }
    }
}

TEST_F(ChatScreenTest, ATapBelowTheRowsClosesAPushedChatAndOnARowItDoesNot) {
    store("hello", "anna", "me", 1000, true);
    // Pushed, since closing means leaving the navigation stack and a chat shown alone has none.
    open(true);
    ASSERT_EQ(stack->topViewController(), screen.get());
    ASSERT_TRUE(tapView(*bubble(0)));
    advanceTime(0.5);
    EXPECT_EQ(stack->topViewController(), screen.get());
    Rect table = screen->tableView->convertRectToView(screen->tableView->bounds(), nullptr);
    // Ten points above the table's lower border. The single row is at the top, so this point lies
    // on the empty part of the table.
    Point below{table.origin.x + 100, table.origin.y + table.size.height - 10};
    // The touch is sent by position because there is no cell at this place to tap.
    touch(TouchPhase::Began, below);
    touch(TouchPhase::Ended, below);
    advanceTime(0.5);
    // The fixture still holds the screen after it has left the stack, so the pointer compared here
    // remains valid.
    EXPECT_NE(stack->topViewController(), screen.get());
}

}  // namespace
}  // namespace qm
