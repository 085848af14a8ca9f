// The result screen after a duel: both players' columns, the trophies the duel
// moved, and the rematch and friendship handshakes with the opponent (or the
// bot's simulated answers).
#include <algorithm>
#include <cstdio>

#include "core/Log.h"
#include "core/Random.h"
#include "core/RunLoop.h"
#include "game/engine/GameLogic.h"
#include "game/engine/GameScreen.h"
#include "game/engine/LevelManager.h"
#include "game/multiplayer/DelegateMultiplayerMatch.h"
#include "game/multiplayer/Level_Multiplayer.h"
#include "game/multiplayer/MultiplayerMessage.h"
#include "game/multiplayer/MultiplayerRatingManager.h"
#include "game/multiplayer/SingletonGameCenter.h"
#include "game/multiplayer/SingletonRankingManager.h"
#include "game/records/RecordsManager.h"
#include "game/screens/result/FimDaFaseViewController.h"
#include "game/shop/ShopManager.h"
#include "game/support/SoundManager.h"
#include "game/support/Utils.h"
#include "libs/analytics/GameAnalytics.h"
#include "libs/chat/Contact.h"
#include "platform/Device.h"
#include "platform/Platform.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/ImageAsset.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/View.h"
#include "ui/ViewAnimation.h"

namespace qm {

// Both hooks may be left empty: each use tests the std::function before calling it. An empty
// isTutorialAvailable counts as "no tutorial". dismissToLobby returns true when it has taken care
// of leaving, and on false or when empty goMenuMultiplayer dismisses through the game screen
// instead.
std::function<bool()> FimDaFaseViewController::isTutorialAvailable;
std::function<bool()> FimDaFaseViewController::dismissToLobby;

namespace {

const Color kPanelColour{239 / 255.0f, 236 / 255.0f, 234 / 255.0f, 1};
const Color kInk{0.16f, 0.14f, 0.13f, 1};
constexpr const char* kOtherPlayer = "Other player";

// Without a device object the answer is false, so the phone layout is the fallback.
bool tablet() {
    Device* device = Platform::shared().device.get();
    return device && device->idiom() == Idiom::Tablet;
}

// Null when there is no current level or when it is not a duel, because the dynamic cast then
// fails. Callers have to test the result before using it.
std::shared_ptr<Level_Multiplayer> currentDuel() {
    return std::dynamic_pointer_cast<Level_Multiplayer>(LevelManager::sharedLevelManager().curLevel());
}

// The new rating of the side holding x after meeting a side holding y. The result is seen from x's
// side, so one duel takes two calls with mirrored results, such as rating(O, P, kDefeat) with
// rating(P, O, kVictory). The cast drops any fraction.
int rating(int x, int y, int result) {
    return int(MultiplayerRatingManager::getRatingForPlayerWithCurrentRatingAfterMatchWithPlayerWithRatingWithResult(
        x, y, result));
}

// "%d - %d = %d" or "%d + %d = %d" from the old and new value.
std::string trophiesLine(int before, int after, bool minus) {
    // The caller picks the sign and it must match the direction of the change. 100 to 112 with
    // minus false gives "100 + 12 = 112"; 100 to 90 with minus true gives "100 - 10 = 90". Three
    // ints of up to 11 characters plus the separators need at most 40 bytes, so nothing is cut.
    char text[96];
    if (minus)
        std::snprintf(text, sizeof text, "%d - %d = %d", before, before - after, after);
    else
        std::snprintf(text, sizeof text, "%d + %d = %d", before, after - before, after);
    return text;
}

// The alias only ever fills a %s: it is text, never a format.
std::string withAlias(const char* pattern, const std::string& alias) {
    // Only the first "%@" of the pattern is replaced. The result is not scanned again, so a "%@"
    // inside the alias stays as plain text.
    std::string text = pattern;
    const size_t at = text.find("%@");
    if (at != std::string::npos) text.replace(at, 2, alias);
    return text;
}

void show(const std::shared_ptr<View>& view, bool shown) {
    if (view) view->setHidden(!shown);
}

void playSound(const char* name, const char* type) { SoundManager::playSoundFileFormatInLoop(name, type, false); }

// Dividing by 2^32 maps a 32-bit draw to a fraction below 1, so low can come up and high cannot.
// With 1 and 5, a draw of 2147483648 gives 1 + 4 * 0.5 = 3 seconds.
double randomBetween(double low, double high) {
    return low + (high - low) * (Random::shared().next() / 4294967296.0);
}

}  // namespace

// Hears the match for the screen while the duel form is up; holds the screen weakly.
class FimDaFaseViewController::DuelMatchListener : public DelegateMultiplayerMatch {
public:
    explicit DuelMatchListener(std::weak_ptr<FimDaFaseViewController> screen) : screen_(std::move(screen)) {}
    // Invites and match starts mean nothing to the result screen. The overrides exist to satisfy
    // the delegate interface.
    void inviteReceived() override {}
    void matchStarted() override {}
    void matchEnded() override {
        // The lock fails once the screen is destroyed, so a late callback from the match layer
        // does nothing.
        if (auto s = screen_.lock()) s->matchEnded();
    }
    // The match object is dropped on purpose. The screen identifies the sender by comparing
    // playerID with the current friend ID.
    void matchDidReceiveDataFromPlayer(GameCenterMatch*, const std::vector<uint8_t>& data,
                                       const std::string& playerID) override {
        if (auto s = screen_.lock()) s->matchDidReceiveDataFromPlayer(data, playerID);
    }
    bool opponentFinished() override { return false; }

private:
    std::weak_ptr<FimDaFaseViewController> screen_;
};

// ---- the case table ------------------------------------------------------------------------------

FimDaFaseViewController::DuelSummary FimDaFaseViewController::duelSummary(int code, int O, int P,
                                                                          const std::string& alias, int pick) {
    using L = Level_Multiplayer;
    using G = DuelSummary::Group;
    // The result depends on the arguments alone: no manager, record or view is touched, so a case
    // can be checked just by calling it. O and P are the trophies before the duel, and pick (zero
    // or not) chooses between two phrases.
    DuelSummary s;
    s.opponentBefore = O;
    s.playerBefore = P;
    const std::string who = alias.empty() ? kOtherPlayer : alias;
    // The argument order is opponent first, then player, in every case below. Swapping them would
    // compile and hand each side the other's trophies.
    auto set = [&](int o, int p, std::string comment) {
        s.opponentAfter = o;
        s.playerAfter = p;
        s.comment = std::move(comment);
    };
    const int V = MultiplayerRatingManager::kVictory, D = MultiplayerRatingManager::kDraw,
              X = MultiplayerRatingManager::kDefeat;
    // The phrases in quotes belong to duels played to the end. Connection losses and resignations
    // carry a factual line, with the opponent's name where the line needs one.
    switch (code) {
        // A plain disconnect moves no trophies: both values pass through unchanged.
        case L::kResultFriendDisconnect: set(O, P, withAlias("%@ disconnected.", who)); break;
        // Scored exactly like a victory: the opponent takes the defeat rating and the player the
        // victory rating.
        case L::kResultCheatFriendAtDefeat: set(rating(O, P, X), rating(P, O, V), withAlias("Connection with %@ was lost.", who)); break;
        // Scored as a draw, but clamped so the opponent cannot gain and the player cannot lose. If
        // the draw formula turned O = 100 into 103 and P = 120 into 117, min and max would keep
        // 100 and 120.
        case L::kResultCheatFriendAtDraw:
            set(std::min(O, rating(O, P, D)), std::max(P, rating(P, O, D)), withAlias("Connection with %@ was lost.", who));
            break;
        case L::kResultCheatFriendAtVictory: set(O, P, withAlias("Connection with %@ was lost.", who)); break;
        case L::kResultFriendResigned: set(rating(O, P, X), rating(P, O, V), withAlias("%@ resigned this match.", who)); break;
        case L::kResultVictory:
            set(rating(O, P, X), rating(P, O, V), pick ? "\"No stickman can stop me!\"" : "\"I love my job...\"");
            break;
        case L::kResultDraw:
            set(rating(O, P, D), rating(P, O, D), pick ? "\"Be ready for the next fight!\"" : "\"It was a fair battle.\"");
            break;
        case L::kResultPlayerResigned: set(rating(O, P, V), rating(P, O, X), "You resigned."); break;
        case L::kResultCheatPlayerAtDefeat: set(rating(O, P, V), rating(P, O, X), withAlias("Connection with %@ was lost.", who)); break;
        // The mirror of the friend's draw case: here the clamps keep the opponent from losing and
        // the player from gaining.
        case L::kResultCheatPlayerAtDraw:
            set(std::max(O, rating(O, P, D)), std::min(P, rating(P, O, D)), withAlias("Connection with %@ was lost.", who));
            break;
        case L::kResultCheatPlayerAtVictory: set(O, P, withAlias("Connection with %@ was lost.", who)); break;
        // An ordinary defeat lands here together with any code not listed above, so an unknown
        // code costs the player trophies like a loss.
        default:
            set(rating(O, P, V), rating(P, O, X), pick ? "\"No way It's happening...\"" : "\"Back to training.\"");
            break;
    }
    // This is a range test on the numeric order of the result codes. A new code placed between
    // kResultVictory and kResultFriendResigned becomes a victory here, whatever the switch above
    // did with it, so renumbering the constants changes titles and signs.
    if (code >= L::kResultVictory && code <= L::kResultFriendResigned) {
        s.group = G::Victory;
        s.titleImage = "Multiplayer_results_winner_titulo.png";
        s.opponentLine = trophiesLine(O, s.opponentAfter, true);
        s.playerLine = trophiesLine(P, s.playerAfter, false);
    } else if (code == L::kResultDraw) {
        s.group = G::Draw;
        s.titleImage = "Multiplayer_results_draw_titulo.png";
        // A draw can move either side up or down, so the sign follows the comparison. With no
        // change the test is false and the line reads "100 + 0 = 100".
        s.opponentLine = trophiesLine(O, s.opponentAfter, s.opponentAfter < O);
        s.playerLine = trophiesLine(P, s.playerAfter, s.playerAfter < P);
    } else {
        s.group = G::Defeat;
        s.titleImage = "Multiplayer_results_defeat_titulo.png";
        // The signs are fixed for this group: the player's line subtracts and the opponent's adds.
        // An unchanged value still reads sensibly, as in "100 - 0 = 100".
        s.playerLine = trophiesLine(P, s.playerAfter, true);
        s.opponentLine = trophiesLine(O, s.opponentAfter, false);
    }
    return s;
}

// ---- the panel -----------------------------------------------------------------------------------

bool FimDaFaseViewController::isDuelFormShown() const {
    // The flag alone is not enough: the panel must also exist and still be attached. The button
    // and message handlers test this first, so a tap or packet that arrives after the form has
    // gone is ignored.
    return duelFormShown_ && viewMultiplayer && viewMultiplayer->superview();
}

std::string FimDaFaseViewController::opponentAliasOrEmpty() const {
    if (justPlayedAgainstBot_) return {};  // the match layer has no alias for a bot
    // An empty string tells the callers to use wording without a name, such as "Rematch was
    // declined!".
    return SingletonGameCenter::getInstance().getFriendAlias().value_or("");
}

// Unlike opponentAliasOrEmpty this knows a bot's name, because it asks the duel itself, and it
// does not return an empty string. It fills the texts that need a name in the sentence.
std::string FimDaFaseViewController::opponentAlias() const {
    auto duel = currentDuel();
    std::string alias;
    if (duel) alias = duel->isAgainstBot() ? duel->botAlias().value_or("") : opponentAliasOrEmpty();
    return alias.empty() ? kOtherPlayer : alias;
}

// The callers use three looks: alpha 1 and enabled for a button on offer, 0.5 and disabled for one
// that is waiting or unavailable, 0 and disabled for one that is gone. Enabled matters beyond the
// look, since rematch and addContact test it again.
void FimDaFaseViewController::setButton(const std::shared_ptr<Button>& button, float alpha, bool enabled) {
    if (!button) return;
    button->setAlpha(alpha);
    button->setEnabled(enabled);
}

// Both buttons are disabled whatever the alpha. Passing 0 hides them, passing 0.5 leaves them
// visible but greyed.
void FimDaFaseViewController::dimBothButtons(float alpha) {
    setButton(buttonRematch, alpha, false);
    setButton(buttonAddContact, alpha, false);
}

// Builds one pop-up and returns it unattached; showSmallPanel puts it on screen later. The picture
// and the label are handed back through the two reference parameters so that the caller's fields
// can be refilled at each showing.
std::shared_ptr<View> FimDaFaseViewController::buildSmallPanel(std::shared_ptr<ImageView>& image,
                                                               std::shared_ptr<Label>& label, const char* accept,
                                                               void (FimDaFaseViewController::*onAccept)(View*),
                                                               const char* decline,
                                                               void (FimDaFaseViewController::*onDecline)(View*)) {
    const float W = Utils::getScreenWidth(), H = Utils::getScreenHeight(), s = Utils::getScaleFactor();
    auto panel = std::make_shared<View>(Rect{{tablet() ? 0 : 240 - W / 2, 0}, {W, H}});
    panel->setBackgroundColor({0, 0, 0, 0.55f});
    auto box = std::make_shared<View>(Rect{{W * 0.2f, H * 0.25f}, {W * 0.6f, H * 0.5f}});
    box->setBackgroundColor(kPanelColour);
    panel->addSubview(box);
    image = std::make_shared<ImageView>();
    image->setFrame({{W * 0.03f, H * 0.05f}, {H * 0.18f, H * 0.18f}});
    box->addSubview(image);
    label = std::make_shared<Label>(Rect{{W * 0.03f + H * 0.2f, H * 0.04f}, {W * 0.54f - H * 0.2f, H * 0.22f}});
    label->setFont(Font::named("Arvo-Bold", 32 * s));
    label->setTextColor(kInk);
    label->setNumberOfLines(0);
    label->setAdjustsFontSizeToFitWidth(true);
    box->addSubview(label);
    // The image parameter hides the outer image reference inside this lambda: here it is the
    // button's file name, not the picture view.
    auto addButton = [&](const char* image, float x, void (FimDaFaseViewController::*action)(View*)) {
        auto button = std::make_shared<Button>(Rect{{x, H * 0.32f}, {W * 0.2f, H * 0.12f}});
        button->setBackgroundImageForState(ImageAsset::named(image), ControlStateNormal);
        // The screen owns the panels and the panels own their buttons, so a strong pointer in the
        // action would form a cycle and keep the screen alive. shared_from_this also requires that
        // a shared_ptr already owns the screen, so this cannot run from its constructor.
        std::weak_ptr<FimDaFaseViewController> weak =
            std::static_pointer_cast<FimDaFaseViewController>(shared_from_this());
        button->addTarget(this, [weak, action](View* sender) {
            if (auto screen = weak.lock()) ((*screen).*action)(sender);
        }, ControlEventTouchUpInside);
        box->addSubview(button);
    };
    // A null decline means a notice with a single button. The box is 0.6 W wide and a button 0.2
    // W, so x = 0.2 W centres one button, while 0.07 W and 0.33 W leave equal margins of 0.07 W
    // around two.
    if (decline) {
        addButton(accept, W * 0.07f, onAccept);
        addButton(decline, W * 0.33f, onDecline);
    } else {
        addButton(accept, W * 0.2f, onAccept);
    }
    return panel;
}

void FimDaFaseViewController::buildMultiplayerPanel() {
    // The panel is built once and reused for later duels. Whatever depends on the duel therefore
    // has to be set again in loadMultiplayer and goMultiplayer, including things that were hidden
    // last time.
    if (viewMultiplayer) return;
    const float W = Utils::getScreenWidth(), H = Utils::getScreenHeight();
    viewMultiplayer = std::make_shared<View>(Rect{{0, 0}, {W, H}});
    viewMultiplayer->setOutletName("viewMultiplayer");
    imageViewResult = std::make_shared<ImageView>();
    imageViewResult->setFrame({{W * 0.3f, H * 0.03f}, {W * 0.4f, H * 0.12f}});
    viewMultiplayer->addSubview(imageViewResult);
    // Creates a label and attaches it to the panel at once, so the callers only have to store the
    // returned pointer.
    auto label = [&](Rect frame, TextAlignment alignment = TextAlignment::Center) {
        auto l = std::make_shared<Label>(frame);
        l->setTextColor(kInk);
        l->setTextAlignment(alignment);
        l->setAdjustsFontSizeToFitWidth(true);
        viewMultiplayer->addSubview(l);
        return l;
    };
    labelResult = label({{W * 0.05f, H * 0.16f}, {W * 0.9f, H * 0.08f}});
    // One column per player: Winner on the left, Loser on the right.
    struct Column {
        // These point at the screen's own fields, so writing through them in the loop below fills
        // the members directly.
        std::shared_ptr<ImageView>*photo, *buck;
        std::shared_ptr<Label>*alias, *kills, *deaths, *killsCaption, *deathsCaption, *reward, *rewardCaption, *trophies;
    };
    // The initialisers are matched by position, and the label fields all have the same type.
    // Reordering the struct without reordering both rows would compile and mix up captions and
    // values.
    const Column columns[2] = {
        {&imageViewWinner, &imageWinnerBuck, &labelWinnerAlias, &labelWinnerKills, &labelWinnerDeaths,
         &labelWinnerLabelKills, &labelWinnerLabelDeaths, &labelWinnerReward, &labelWinnerLabelReward,
         &labelWinnerTrophies},
        {&imageViewLoser, &imageLoserBuck, &labelLoserAlias, &labelLoserKills, &labelLoserDeaths,
         &labelLoserLabelKills, &labelLoserLabelDeaths, &labelLoserReward, &labelLoserLabelReward,
         &labelLoserTrophies}};
    for (int i = 0; i < 2; ++i) {
        const Column& c = columns[i];
        // The left column spans 0.05 W to 0.45 W and the right one 0.55 W to 0.95 W. The photo is
        // a square sized by the height and centred in its column.
        const float x = i == 0 ? W * 0.05f : W * 0.55f, w = W * 0.4f, photo = H * 0.2f;
        *c.photo = std::make_shared<ImageView>();
        (*c.photo)->setFrame({{x + (w - photo) / 2, H * 0.25f}, {photo, photo}});
        viewMultiplayer->addSubview(*c.photo);
        *c.alias = label({{x, H * 0.46f}, {w, H * 0.07f}});
        *c.killsCaption = label({{x, H * 0.54f}, {w * 0.5f, H * 0.06f}}, TextAlignment::Right);
        (*c.killsCaption)->setText("Kills:");
        *c.kills = label({{x + w * 0.55f, H * 0.54f}, {w * 0.45f, H * 0.06f}}, TextAlignment::Left);
        *c.deathsCaption = label({{x, H * 0.61f}, {w * 0.5f, H * 0.06f}}, TextAlignment::Right);
        (*c.deathsCaption)->setText("Deaths:");
        *c.deaths = label({{x + w * 0.55f, H * 0.61f}, {w * 0.45f, H * 0.06f}}, TextAlignment::Left);
        *c.rewardCaption = label({{x, H * 0.68f}, {w * 0.5f, H * 0.07f}}, TextAlignment::Right);
        (*c.rewardCaption)->setText("Reward:");
        *c.reward = label({{x + w * 0.55f, H * 0.68f}, {w * 0.3f, H * 0.07f}}, TextAlignment::Left);
        *c.buck = std::make_shared<ImageView>(ImageAsset::named("icon_buck.png"));
        (*c.buck)->setFrame({{x + w * 0.86f, H * 0.685f}, {H * 0.06f, H * 0.06f}});
        viewMultiplayer->addSubview(*c.buck);
        *c.trophies = label({{x, H * 0.76f}, {w, H * 0.07f}});
    }
    // Held weakly for the same reason as in buildSmallPanel: the buttons are owned, through the
    // panel, by the screen they call.
    std::weak_ptr<FimDaFaseViewController> weak = std::static_pointer_cast<FimDaFaseViewController>(shared_from_this());
    auto button = [&](const char* outlet, const char* image, float x, void (FimDaFaseViewController::*action)(View*)) {
        auto b = std::make_shared<Button>(Rect{{x, H * 0.86f}, {W * 0.24f, H * 0.11f}});
        b->setOutletName(outlet);
        b->setBackgroundImageForState(ImageAsset::named(image), ControlStateNormal);
        b->addTarget(this, [weak, action](View* sender) {
            if (auto screen = weak.lock()) ((*screen).*action)(sender);
        }, ControlEventTouchUpInside);
        viewMultiplayer->addSubview(b);
        return b;
    };
    // The buttons are 0.24 W wide and so cover 0.06 to 0.30, 0.38 to 0.62 and 0.70 to 0.94 of the
    // width without touching.
    buttonRematch = button("buttonRematch", "bt_rematch.png", W * 0.06f, &FimDaFaseViewController::rematch);
    buttonAddContact = button("buttonAddContact", "bt_addFriend.png", W * 0.38f, &FimDaFaseViewController::addContact);
    buttonMenuMultiplayer =
        button("buttonMenuMultiplayer", "bt_menuDuel.png", W * 0.70f, &FimDaFaseViewController::goMenuMultiplayer);
    // Takes its place from the button's frame, so the button has to be built first. The 20 point
    // square is centred over the button and starts 24 points above it, which leaves a gap of 4.
    auto spinner = [&](const std::shared_ptr<Button>& over) {
        auto a = std::make_shared<ActivityIndicatorView>(ActivityIndicatorView::Style::Gray);
        const Rect f = over->frame();
        a->setFrame({{f.origin.x + f.size.width / 2 - 10, f.origin.y - 24}, {20, 20}});
        viewMultiplayer->addSubview(a);
        return a;
    };
    activityIndicatorViewRematch = spinner(buttonRematch);
    activityIndicatorViewAddContact = spinner(buttonAddContact);

    using F = FimDaFaseViewController;
    // The four pop-ups are prepared here but not attached. The first and third ask a question and
    // have two buttons; the other two only report and have one.
    viewMultiplayerRematch = buildSmallPanel(imageViewRematchFriend, labelRematch, "bt_accept.png", &F::rematchAccept,
                                             "bt_decline.png", &F::rematchDecline);
    viewMultiplayerRematchDecline = buildSmallPanel(imageViewRematchDeclineFriend, labelRematchDecline, "bt_ok.png",
                                                    &F::rematchConfirmDecline, nullptr, nullptr);
    viewMultiplayerAddContact = buildSmallPanel(imageViewAddContactFriend, labelAddContact, "bt_accept.png",
                                                &F::addContactAccept, "bt_decline.png", &F::addContactDecline);
    viewMultiplayerAddContactDecline = buildSmallPanel(imageViewAddContactDeclineFriend, labelAddContactDecline,
                                                       "bt_ok.png", &F::addContactConfirmDecline, nullptr, nullptr);
}

// All four pictures are refreshed at every showing, because the panels outlive a duel and the next
// opponent may have another photo, or none, in which case the generic avatar is used.
void FimDaFaseViewController::showSmallPanel(const std::shared_ptr<View>& panel) {
    if (!panel || !viewMultiplayer) return;
    auto photo = SingletonGameCenter::getInstance().getFriendPhoto();
    std::shared_ptr<ImageAsset> asset = photo ? ImageAsset::fromImage(*photo, "friendPhoto") : ImageAsset::named("Avatar_generico.png");
    for (const auto& image : {imageViewRematchFriend, imageViewRematchDeclineFriend, imageViewAddContactFriend,
                              imageViewAddContactDeclineFriend})
        if (image) image->setImage(asset);
    // Detaching first makes the following addSubview put the panel on top, even if it was already
    // attached below something else.
    panel->removeFromSuperview();
    viewMultiplayer->addSubview(panel);
}

// ---- filling the panel and settling the trophies -------------------------------------------------

void FimDaFaseViewController::loadMultiplayer() {
    // These two views are hidden before the duel is looked up, so they go even when the current
    // level is not a duel and the rest is skipped.
    vi_weaponOffer->setHidden(true);
    vi_popup_life->setHidden(true);
    auto duel = currentDuel();
    if (!duel) return;
    buildMultiplayerPanel();
    RecordsManager& record = RecordsManager::sharedRecordsManager();
    SingletonRankingManager& ranking = SingletonRankingManager::getInstance();
    SingletonGameCenter& gc = SingletonGameCenter::getInstance();
    // Set before anything else uses it: opponentAliasOrEmpty and sendDuelMessage both depend on
    // this flag to tell a bot from a person.
    justPlayedAgainstBot_ = duel->isAgainstBot();

    // The opponent's trophies: the cached record of the current opponent, a lobby bot's own, else 0.
    int O = 0;
    std::optional<Value> opponentRecord;
    // The handler writes into a local variable by reference and the value is read right after the
    // call. This works only while the handler runs before the call returns; a request that
    // answered later would need another way to deliver the record.
    ranking.requestFriendWithGameCenterIDCachedWithCompletionHandler(
        std::nullopt, true, [&opponentRecord](const std::optional<Value>& r, const std::optional<std::string>&) {
            opponentRecord = r;
        });
    if (opponentRecord) O = int((*opponentRecord)["score"].asInt());
    // The bot's own trophies replace whatever the cached record gave. Both conditions must hold,
    // so for other opponents O stays at the record's score or 0.
    if (duel->isPlayingWithReccomendedBot() && duel->isPlayingWithBot()) O = duel->botTrophies();

    std::string alias = duel->isAgainstBot() ? duel->botAlias().value_or("") : gc.getFriendAlias().value_or("");
    if (alias.empty()) alias = kOtherPlayer;
    const std::optional<Value>& player = ranking.playerData();
    // The 0 only stands in so that the title and comment can still be chosen. Without a player
    // record the trophy results computed from it are thrown away further down.
    const int P = player ? int((*player)["score"].asInt()) : 0;
    const int pick = int(Random::shared().uniform(2));
    DuelSummary s = duelSummary(duel->myResult, O, P, alias, pick);
    // A draw counts as "wins" here, so the player takes the left, winner column unless the duel
    // was lost.
    const bool playerWins = s.group != DuelSummary::Group::Defeat;

    imageViewResult->setImage(ImageAsset::named(s.titleImage));
    labelResult->setText(s.comment);
    // These two route each value to the right column: mine picks the player's view of a pair and
    // theirs the other one. Both must be given the winner's view first and the loser's second.
    auto mine = [&](auto winner, auto loser) { return playerWins ? winner : loser; };
    auto theirs = [&](auto winner, auto loser) { return playerWins ? loser : winner; };
    auto photoAsset = [](const std::shared_ptr<const Image>& photo, const char* name) {
        return photo ? ImageAsset::fromImage(*photo, name) : ImageAsset::named("Avatar_generico.png");
    };
    mine(imageViewWinner, imageViewLoser)->setImage(photoAsset(gc.getPlayerPhoto(), "playerPhoto"));
    // Against a bot the friend photo is not consulted, so a picture left from an earlier human
    // opponent cannot appear beside the bot's name.
    theirs(imageViewWinner, imageViewLoser)->setImage(
        photoAsset(duel->isAgainstBot() ? nullptr : gc.getFriendPhoto(), "friendPhoto"));
    char number[32];
    auto text = [&](const std::shared_ptr<Label>& l, int v) {
        std::snprintf(number, sizeof number, "%d", v);
        l->setText(number);
    };
    mine(labelWinnerAlias, labelLoserAlias)->setText(duel->getMultiplayerPlayerAlias());
    text(mine(labelWinnerDeaths, labelLoserDeaths), duel->getMultiplayerPlayerDeaths());
    text(mine(labelWinnerKills, labelLoserKills), duel->getMultiplayerPlayerKills());
    text(mine(labelWinnerReward, labelLoserReward), duel->getMultiplayerRewardInBucks());
    // Shown explicitly because the panel is reused. After a won duel the right column's reward
    // caption and buck are hidden, and if the next duel is lost that column is the player's own.
    mine(labelWinnerLabelReward, labelLoserLabelReward)->setHidden(false);
    mine(imageWinnerBuck, imageLoserBuck)->setHidden(false);
    theirs(labelWinnerAlias, labelLoserAlias)->setText(alias);
    text(theirs(labelWinnerDeaths, labelLoserDeaths), duel->getMultiplayerFriendDeaths());
    text(theirs(labelWinnerKills, labelLoserKills), duel->getMultiplayerFriendKills());
    // The reward is known for the player only, so the opponent's number is emptied and its caption
    // and icon hidden.
    theirs(labelWinnerReward, labelLoserReward)->setText("");
    theirs(labelWinnerLabelReward, labelLoserLabelReward)->setHidden(true);
    theirs(imageWinnerBuck, imageLoserBuck)->setHidden(true);

    const auto ownLine = mine(labelWinnerTrophies, labelLoserTrophies);
    const auto otherLine = theirs(labelWinnerTrophies, labelLoserTrophies);
    if (!player) {
        // Without the player's own record there is no P: nothing is computed, sent or stored,
        // and the duel's pending result stays for the replay.
        QM_LOG_WARN("duel result: the player's ranking record is not known; the trophies are settled later");
        ownLine->setText("");
        otherLine->setText("");
        // Clears the summary of an earlier duel, so that it cannot be taken for this one's.
        lastDuelSummary_.reset();
        return;
    }
    ownLine->setText(s.playerLine);
    otherLine->setText(s.opponentLine);
    // During the first duels the opponent's trophy line stays empty. If getTimesToShowTutorial
    // were 3, totals of 0, 1 and 2 would hide it and a total of 3 would show it. The player's own
    // line is not affected.
    const int played = record.multiplayer_wins() + record.multiplayer_draws() + record.multiplayer_defeats();
    if (played < record.getTimesToShowTutorial()) otherLine->setText("");
    lastDuelSummary_ = s;

    // Copied out of the duel because the server's answer may come after the level has been
    // replaced or restarted.
    const std::string local = duel->localPlayerID();
    const double duelStart = duel->duelStartWallClock();
    // What is sent is the new total, not the difference. On an error the handler leaves the
    // pending entry in place; only a success removes it.
    ranking.sendPlayerTrophiesWithCompletionHandler(s.playerAfter, [local, duelStart](const std::optional<std::string>& error) {
        if (error) {
            QM_LOG_WARN("duel result: the new trophies did not reach the ranking server (%s); kept for later",
                        excerpt(*error).c_str());
            return;
        }
        // This duel's own pending entry, by its start, not another against the same opponent.
        RecordsManager& rec = RecordsManager::sharedRecordsManager();
        Value::Array& pending = rec.multiplayer_pending_matchs();
        // Walks from the newest entry to the oldest. The decrement inside the test keeps the
        // unsigned index from wrapping: a size of 3 visits 2, 1, 0 and stops, and an empty list is
        // not entered.
        for (size_t i = pending.size(); i-- > 0;) {
            // Both the player ID and the start time have to match exactly, since one player can
            // have several duels pending.
            if (pending[i]["playerID"].asString() != local || pending[i]["matchStart"].asDouble() != duelStart) continue;
            pending.erase(pending.begin() + long(i));
            rec.save();
            // The erase has shifted the later elements, and one duel has one entry to settle here,
            // so the search ends.
            break;
        }
    });
    // The local value is stored without waiting for the server, so the player's trophies are up to
    // date on this device even if sending fails.
    record.setMultiplayer_trophies(s.playerAfter);
    record.save();
}

void FimDaFaseViewController::goMultiplayer() {
    // Has to come after loadMultiplayer, which builds and fills the panel. Without a duel or a
    // panel nothing is shown or changed.
    auto duel = currentDuel();
    if (!duel || !viewMultiplayer) return;
    show(vi_win, false);
    show(vi_lose, false);
    show(vi_chapterComplete, false);
    show(vi_infinity, false);
    show(vi_weeklyCompleted, false);
    const float s = Utils::getScaleFactor();
    labelResult->setFont(Font::named("Arvo-Italic", 35 * s));
    for (const auto& l : {labelLoserAlias, labelWinnerAlias, labelLoserKills, labelWinnerKills, labelLoserDeaths,
                          labelWinnerDeaths, labelLoserTrophies, labelWinnerTrophies})
        l->setFont(Font::named("Arvo-BoldItalic", 25 * s));
    for (const auto& l : {labelLoserLabelKills, labelWinnerLabelKills, labelLoserLabelDeaths, labelWinnerLabelDeaths})
        l->setFont(Font::named("Arvo-Italic", 25 * s));
    for (const auto& l : {labelLoserLabelReward, labelWinnerLabelReward}) l->setFont(Font::named("Arvo-Italic", 30 * s));
    for (const auto& l : {labelLoserReward, labelWinnerReward}) l->setFont(Font::named("Arvo-BoldItalic", 40 * s));
    activityIndicatorViewRematch->stopAnimating();
    activityIndicatorViewAddContact->stopAnimating();
    activityIndicatorViewRematch->setHidden(true);
    activityIndicatorViewAddContact->setHidden(true);
    // An earlier duel may have left the button dimmed or hidden on the reused panel.
    setButton(buttonRematch, 1, true);

    // A pop-up left open in an earlier duel would otherwise come back with the panel.
    for (const auto& panel : {viewMultiplayerRematch, viewMultiplayerRematchDecline, viewMultiplayerAddContact,
                              viewMultiplayerAddContactDecline})
        panel->removeFromSuperview();
    viewMultiplayer->setAlpha(0);
    viewMultiplayer->setFrame({{0, 0}, {Utils::getScreenWidth(), Utils::getScreenHeight()}});
    // Over the whole screen, in front of the mission panels it covers.
    viewMultiplayer->removeFromSuperview();
    // The final colour with alpha 0, so the fade changes only the opacity and not the hue.
    viewMultiplayer->setBackgroundColor({kPanelColour.r, kPanelColour.g, kPanelColour.b, 0});
    view()->addSubview(viewMultiplayer);
    vi_main->setAlpha(1);
    // Two groups because they appear one after the other: first kills and deaths, then rewards and
    // trophies. The animation blocks copy the vectors and so keep these views alive until they
    // have run.
    const std::vector<std::shared_ptr<View>> counts = {labelLoserKills, labelWinnerKills, labelLoserDeaths, labelWinnerDeaths};
    const std::vector<std::shared_ptr<View>> rewards = {labelLoserReward, labelWinnerReward, labelLoserTrophies,
                                                        labelWinnerTrophies, imageLoserBuck, imageWinnerBuck};
    for (const auto& v : counts) v->setAlpha(0);
    for (const auto& v : rewards) v->setAlpha(0);
    view()->setBackgroundColor({0, 0, 0, 0});
    // From here on the handlers accept taps and packets. The timers are cancelled next so that a
    // simulated answer from an earlier showing cannot hit this one.
    duelFormShown_ = true;
    cancelDuelTimers();

    SingletonGameCenter& gc = SingletonGameCenter::getInstance();
    // Takes both a live match and a human opponent. A human duel whose match is already gone goes
    // to the other branch and is treated like a bot from then on: no messages are sent and the
    // answers are simulated.
    if (gc.match() && !duel->isAgainstBot()) {
        justPlayedAgainstBot_ = false;
        // Each of these flags means that one side has already asked. They start cleared so that
        // the first request is a question and the second one an agreement.
        multiplayerRematch_ = false;
        addContact_ = false;
        setButton(buttonRematch, 1, true);
        // Disabled until the friend check below has shown that the opponent is not yet in either
        // list.
        setButton(buttonAddContact, 0.5f, false);
        if (!matchListener_)
            matchListener_ = std::make_shared<DuelMatchListener>(
                std::static_pointer_cast<FimDaFaseViewController>(shared_from_this()));
        // The earlier delegate is remembered only if it is not the listener itself. Without this
        // test a second call would save the listener, and leaveDuelForm would then "restore" it.
        if (gc.delegate() != matchListener_) previousMatchDelegate_ = gc.delegate();
        gc.setDelegate(matchListener_);
        const std::string id = gc.getFriendID().value_or("");
        // The friend lists use the ID without its first two characters, so "ab123" is looked up as
        // "123". An ID of two characters or fewer is used whole. doAddContact strips the same way,
        // and the two must agree or known friends would be offered again.
        const std::string chatId = id.size() > 2 ? id.substr(2) : id;
        RecordsManager& record = RecordsManager::sharedRecordsManager();
        if (!record.hasAddedFriendWithId(chatId) && !record.hasFacebookFriendWithId(chatId))
            setButton(buttonAddContact, 1, true);
    } else {
        justPlayedAgainstBot_ = true;
        multiplayerRematch_ = false;
        addContact_ = false;
        setButton(buttonAddContact, 1, true);
        if (isTutorialAvailable && isTutorialAvailable()) {
            disableRematchButton();
        } else {
            // As if the bot left after a while.
            std::weak_ptr<FimDaFaseViewController> weak =
                std::static_pointer_cast<FimDaFaseViewController>(shared_from_this());
            // The timer's field is set back to 0 as it fires, since 0 means "no timer" and
            // cancelDuelTimers would otherwise cancel an ID that is already spent.
            disableRematchTimer_ = RunLoop::main().after(randomBetween(1, 5), [weak] {
                if (auto screen = weak.lock()) {
                    screen->disableRematchTimer_ = 0;
                    screen->disableRematchButton();
                }
            });
        }
    }

    std::weak_ptr<View> panel = viewMultiplayer;
    // Three steps chained by their completions: the panel fades in from 0 to 0.5 s, kills and
    // deaths from 1.0 to 1.5 s after a half-second delay, then the sound plays and rewards and
    // trophies follow until 2.0 s. The completion flag is ignored, so the chain goes on even if a
    // step is cut short.
    ViewAnimation::animate(0.5, 0, ViewAnimationOptionCurveEaseIn, [panel] {
        if (auto p = panel.lock()) {
            p->setAlpha(1);
            p->setBackgroundColor(kPanelColour);
        }
    }, [counts, rewards](bool) {
        ViewAnimation::animate(0.5, 0.5, ViewAnimationOptionCurveEaseIn, [counts] {
            for (const auto& v : counts) v->setAlpha(1);
        }, [rewards](bool) {
            playSound("multidao_menor", "mp3");
            ViewAnimation::animate(0.5, 0, ViewAnimationOptionCurveEaseIn, [rewards] {
                for (const auto& v : rewards) v->setAlpha(1);
            });
        });
    });
}

// Despite its name this also dims the add-friend button, as if the opponent had left altogether.
void FimDaFaseViewController::disableRematchButton() {
    dimBothButtons(0.5f);
}

void FimDaFaseViewController::cancelDuelTimers() {
    // Iterates over the addresses of the fields, so each one is really reset to 0 and calling this
    // again is harmless.
    for (uint64_t* timer : {&disableRematchTimer_, &botAnswerTimer_, &limitNoticeTimer_}) {
        if (*timer) RunLoop::main().cancel(*timer);
        *timer = 0;
    }
}

// The common way out for both the menu and a rematch. justPlayedAgainstBot_ is left alone on
// purpose: doRematch still reads it after this call.
void FimDaFaseViewController::leaveDuelForm() {
    cancelDuelTimers();
    duelFormShown_ = false;
    multiplayerRematch_ = false;
    addContact_ = false;
    if (viewMultiplayer) viewMultiplayer->removeFromSuperview();
    SingletonGameCenter& gc = SingletonGameCenter::getInstance();
    // The old delegate is put back only if the listener is still in place. If something else has
    // taken over since, its registration is kept.
    if (matchListener_ && gc.delegate() == matchListener_) gc.setDelegate(previousMatchDelegate_);
    previousMatchDelegate_.reset();
}

// The form is left before endMatch, so the listener is already unhooked and the timers stopped
// when the match is torn down.
void FimDaFaseViewController::goMenuMultiplayer(View*) {
    playSound("loading_8", "wav");
    leaveDuelForm();
    removeFimDaFaseViewAnimated(false);
    SingletonGameCenter& gc = SingletonGameCenter::getInstance();
    gc.endMatch();
    LevelManager::sharedLevelManager().setCurChapter(nullptr);
    GameLogic::termina(true);
    ShopManager::sharedShopManager().checkPendingOffer();
    // The lobby the duel was reached from dismisses what it presents (the find-match or friends
    // screen with the game over it), so it comes in front as on any appearance and the find-match
    // screen never reappears to search again. A duel not reached through the lobby (--peer) leaves
    // through the game screen's own presenter.
    if (dismissToLobby && dismissToLobby()) return;
    GameLogic::gameScreen().dismissModalViewControllerAnimated(true);
}

// ---- messages --------------------------------------------------------------------------------------

void FimDaFaseViewController::sendDuelMessage(int type) {
    // The one place that keeps packets from going out in a bot duel, so the callers need not
    // check.
    if (justPlayedAgainstBot_) return;  // never to a bot
    const auto packet = encodeMultiplayerMessage(MultiplayerMessage::typeOnly(MultiplayerMessageType(type)));
    SingletonGameCenter::getInstance().sendRawData(packet);
}

// The packet starts with a four-byte message type, and the messages handled here need nothing
// after it. Shorter packets, and any that come while the form is not shown, are dropped.
void FimDaFaseViewController::matchDidReceiveDataFromPlayer(const std::vector<uint8_t>& data,
                                                            const std::string& playerID) {
    if (!isDuelFormShown() || data.size() < 4) return;
    const auto opponent = SingletonGameCenter::getInstance().getFriendID();
    // Only the current opponent may steer the screen. The warning goes through Log::once, so a
    // stream of such packets does not fill the log.
    if (!opponent || *opponent != playerID) {
        Log::once("duelResult.stranger", LogLevel::Warning, "duel result: a packet from someone not in the match ignored");
        return;
    }
    // Puts the type together with the lowest byte first, whatever the machine's byte order: bytes
    // 2, 1, 0, 0 give 2 + 256 = 258. Widening to uint32_t before the shift avoids a signed
    // overflow when the fourth byte is 128 or more.
    const int32_t type = int32_t(uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 |
                                 uint32_t(data[3]) << 24);
    RecordsManager& record = RecordsManager::sharedRecordsManager();
    switch (MultiplayerMessageType(type)) {
        case MultiplayerMessageType::MessageTypeRematch:
            // Request and acceptance are the same message. If this player has already asked, the
            // flag is set and the incoming message completes the agreement, which also covers both
            // players pressing the button at the same moment.
            if (multiplayerRematch_) {
                activityIndicatorViewRematch->setHidden(true);
                viewMultiplayerRematch->removeFromSuperview();
                doRematch();
                return;
            }
            // The first request: it is recorded, both buttons are hidden and the question is
            // shown. rematchAccept or rematchDecline carries on from there.
            multiplayerRematch_ = true;
            dimBothButtons(0);
            labelRematch->setText(withAlias("%@ wants a rematch!", opponentAlias()));
            showSmallPanel(viewMultiplayerRematch);
            return;
        case MultiplayerMessageType::MessageTypeRematchDecline: rematchWasDeclined(); return;
        case MultiplayerMessageType::MessageTypeAddContact: {
            // The same two-character prefix is stripped as in goMultiplayer before the ID is
            // looked up.
            const std::string id = opponent->size() > 2 ? opponent->substr(2) : *opponent;
            // The order of the tests matters. A mutual request with room in the list adds the
            // opponent at once; someone already in the list gets a yes without a question; with
            // room left the player is asked; and with a full list the request is declined without
            // asking.
            if (addContact_ && record.hasAddedFriendsAvailable()) {
                activityIndicatorViewAddContact->setHidden(true);
                viewMultiplayerAddContact->removeFromSuperview();
                doAddContact();
                addContactWasAccepted();
            } else if (record.hasAddedFriendWithId(id)) {
                sendAddContactAccept();
            } else if (record.hasAddedFriendsAvailable()) {
                addContact_ = true;
                dimBothButtons(0);
                labelAddContact->setText(withAlias("%@ wants to add you as a friend!", opponentAlias()));
                showSmallPanel(viewMultiplayerAddContact);
            } else {
                dimBothButtons(0.5f);
                sendAddContactDecline();
            }
            return;
        }
        case MultiplayerMessageType::MessageTypeAddContactDecline: addContactWasDeclined(); return;
        default: return;  // the duel's own messages are not this screen's
    }
}

// The opponent can no longer answer, so the spinners go and whatever is still on offer is
// withdrawn.
void FimDaFaseViewController::matchEnded() {
    if (!isDuelFormShown()) return;
    activityIndicatorViewRematch->setHidden(true);
    activityIndicatorViewAddContact->setHidden(true);
    // Only enabled buttons are dimmed. Without that test a button already hidden with alpha 0
    // would reappear at 0.5.
    for (const auto& button : {buttonRematch, buttonAddContact})
        if (button && button->isEnabled()) setButton(button, 0.5f, false);
}

// ---- rematch ---------------------------------------------------------------------------------------

void FimDaFaseViewController::rematch(View*) {
    if (!isDuelFormShown() || !buttonRematch->isEnabled()) return;
    activityIndicatorViewRematch->setHidden(false);
    activityIndicatorViewRematch->startAnimating();
    // Both buttons are disabled, so only one request can be waiting at a time and a second tap
    // fails the test at the top.
    dimBothButtons(0.5f);
    if (justPlayedAgainstBot_) {
        GameAnalytics::sendEvent("MULTIPLAYER - Jogador convidou bot para rematch.");
        // Also stops the timer that makes the bot seem to leave, which would otherwise run during
        // the wait for its answer.
        cancelDuelTimers();
        std::weak_ptr<FimDaFaseViewController> weak =
            std::static_pointer_cast<FimDaFaseViewController>(shared_from_this());
        // Settled when the button is pressed, not when the timer fires: a draw divisible by 9
        // declines, so about one request in nine.
        const bool declines = Random::shared().next() % 9 == 0;
        botAnswerTimer_ = RunLoop::main().after(randomBetween(2, 5), [weak, declines] {
            auto screen = weak.lock();
            if (!screen) return;
            screen->botAnswerTimer_ = 0;
            if (declines)
                screen->rematchWasDeclined();
            else
                screen->doRematch();
        });
        return;
    }
    GameAnalytics::sendEvent("MULTIPLAYER - Jogador convidou adversario para rematch.");
    // The message goes out in both cases below, because the other side needs it either as a
    // question or as the answer to its own.
    sendDuelMessage(int(MultiplayerMessageType::MessageTypeRematch));
    if (multiplayerRematch_)
        doRematch();
    else
        multiplayerRematch_ = true;
}

// The superview test makes a second tap harmless, as the first one has already removed the panel.
// The acceptance is sent as another Rematch message, which the other side, with its flag set,
// reads as agreement.
void FimDaFaseViewController::rematchAccept(View*) {
    if (!isDuelFormShown() || !viewMultiplayerRematch->superview()) return;
    GameAnalytics::sendEvent("MULTIPLAYER - Jogador aceitou rematch.");
    viewMultiplayerRematch->removeFromSuperview();
    sendDuelMessage(int(MultiplayerMessageType::MessageTypeRematch));
    doRematch();
}

// The buttons were hidden when the question came up and are not brought back, so afterwards the
// player can only go to the menu.
void FimDaFaseViewController::rematchDecline(View*) {
    if (!isDuelFormShown() || !viewMultiplayerRematch->superview()) return;
    viewMultiplayerRematch->removeFromSuperview();
    sendDuelMessage(int(MultiplayerMessageType::MessageTypeRematchDecline));
}

// Serves both a decline packet from a person and the bot's timer. For a bot the alias is empty, so
// the text without a name is used.
void FimDaFaseViewController::rematchWasDeclined() {
    multiplayerRematch_ = false;
    activityIndicatorViewRematch->setHidden(true);
    activityIndicatorViewAddContact->setHidden(true);
    dimBothButtons(0);
    const std::string alias = opponentAliasOrEmpty();
    labelRematchDecline->setText(alias.empty() ? "Rematch was declined!" : withAlias("%@ declined the rematch!", alias));
    showSmallPanel(viewMultiplayerRematchDecline);
}

void FimDaFaseViewController::rematchConfirmDecline(View*) { viewMultiplayerRematchDecline->removeFromSuperview(); }

// The local shared_ptr keeps the duel alive while the screen is taken down. The form is left
// first, which gives the match delegate back before the duel starts again and its messages matter
// to the earlier delegate.
void FimDaFaseViewController::doRematch() {
    auto duel = currentDuel();
    if (!duel) return;
    GameAnalytics::sendEvent("MULTIPLAYER_GERAL - Jogador iniciou partida.");
    GameAnalytics::sendEvent("MULTIPLAYER - Jogador iniciou partida de rematch.");
    leaveDuelForm();
    QM_LOG_INFO("duel: rematch");
    removeFimDaFaseViewAnimated(true);
    if (justPlayedAgainstBot_)
        duel->rematchWithBot();
    else
        duel->rematch();
}

// ---- friendship ------------------------------------------------------------------------------------

void FimDaFaseViewController::addContact(View*) {
    if (!isDuelFormShown() || !buttonAddContact->isEnabled()) return;
    RecordsManager& record = RecordsManager::sharedRecordsManager();
    std::weak_ptr<FimDaFaseViewController> weak = std::static_pointer_cast<FimDaFaseViewController>(shared_from_this());
    // Captures a bare this, which is fine only because the lambda is called within this method and
    // not stored.
    auto waitForAnswer = [this] {
        activityIndicatorViewAddContact->setHidden(false);
        activityIndicatorViewAddContact->startAnimating();
        dimBothButtons(0.5f);
    };
    // With a full list the opponent is not contacted at all: no message is sent, and the player
    // only gets the notice about the limit.
    if (!record.hasAddedFriendsAvailable()) {
        GameAnalytics::sendEvent("MULTIPLAYER - Jogador convidou adversario para lista lotada.");
        waitForAnswer();
        cancelDuelTimers();
        // A delay of 0 puts the notice on the run loop instead of showing it within the tap
        // handler. The weak pointer and the timer field let it be dropped if the form is left
        // first.
        limitNoticeTimer_ = RunLoop::main().after(0, [weak] {
            if (auto screen = weak.lock()) {
                screen->limitNoticeTimer_ = 0;
                screen->addContactWasDeclinedDueToLimitation();
            }
        });
        return;
    }
    if (justPlayedAgainstBot_) {
        GameAnalytics::sendEvent("MULTIPLAYER - Jogador convidou bot para lista.");
        waitForAnswer();
        cancelDuelTimers();
        // A bot never accepts.
        botAnswerTimer_ = RunLoop::main().after(randomBetween(2, 5), [weak] {
            if (auto screen = weak.lock()) {
                screen->botAnswerTimer_ = 0;
                screen->addContactWasDeclined();
            }
        });
        return;
    }
    GameAnalytics::sendEvent("MULTIPLAYER - Jogador convidou adversario para lista.");
    waitForAnswer();
    sendDuelMessage(int(MultiplayerMessageType::MessageTypeAddContact));
    // Works like the rematch handshake: if the flag is already set, this request meets an earlier
    // one and the friendship is settled at once; otherwise the opponent's AddContact message will
    // settle it.
    if (addContact_) {
        doAddContact();
        addContactWasAccepted();
    } else {
        addContact_ = true;
    }
}

// doAddContact also removes the question panel and clears the flag, so neither is done here.
void FimDaFaseViewController::addContactAccept(View*) {
    if (!isDuelFormShown() || !viewMultiplayerAddContact->superview()) return;
    GameAnalytics::sendEvent("MULTIPLAYER - Jogador aceitou lista.");
    sendAddContactAccept();
    doAddContact();
}

void FimDaFaseViewController::addContactDecline(View*) {
    if (!isDuelFormShown() || !viewMultiplayerAddContact->superview()) return;
    viewMultiplayerAddContact->removeFromSuperview();
    addContact_ = false;
    sendAddContactDecline();
}

// Accepting sends the same AddContact message as asking. On the requesting side addContact_ is
// set, so it is taken there as the answer.
void FimDaFaseViewController::sendAddContactAccept() {
    sendDuelMessage(int(MultiplayerMessageType::MessageTypeAddContact));
}

void FimDaFaseViewController::sendAddContactDecline() {
    sendDuelMessage(int(MultiplayerMessageType::MessageTypeAddContactDecline));
}

void FimDaFaseViewController::doAddContact() {
    GameAnalytics::sendEvent("MULTIPLAYER - Jogador vai ser adicionado a lista.");
    SingletonGameCenter& gc = SingletonGameCenter::getInstance();
    const std::string id = gc.getFriendID().value_or("");
    // A missing ID, or one with nothing after its two-character prefix, adds nobody, but the flag
    // and the panels are still cleared below.
    if (id.size() > 2) {
        auto contact = std::make_shared<Contact>();
        contact->setId(id.substr(2));
        contact->setName(gc.getFriendAlias().value_or(""));
        // A refusal by the list is only logged. The callers go on regardless, so the acceptance
        // notice does not prove that a contact was stored.
        if (!RecordsManager::sharedRecordsManager().addContact(contact))
            QM_LOG_INFO("duel result: the opponent was not added (list full or already a friend)");
    }
    addContact_ = false;
    viewMultiplayerAddContact->removeFromSuperview();
    viewMultiplayerAddContactDecline->removeFromSuperview();
}

// Clears the flag so that a later AddContact message counts as a new request, and hides both
// buttons, so the rematch offer ends along with the invitation.
void FimDaFaseViewController::addContactWasDeclined() {
    addContact_ = false;
    activityIndicatorViewRematch->setHidden(true);
    activityIndicatorViewAddContact->setHidden(true);
    dimBothButtons(0);
    const std::string alias = opponentAliasOrEmpty();
    labelAddContactDecline->setText(alias.empty() ? "Invitation was declined!"
                                                  : withAlias("%@ declined the invitation!", alias));
    showSmallPanel(viewMultiplayerAddContactDecline);
}

void FimDaFaseViewController::addContactWasDeclinedDueToLimitation() {
    addContact_ = false;
    activityIndicatorViewRematch->setHidden(true);
    activityIndicatorViewAddContact->setHidden(true);
    dimBothButtons(0);
    // The sentence has 45 fixed characters and an int adds at most 11, so it fits the buffer.
    char text[96];
    std::snprintf(text, sizeof text, "You have reached the limit of %d added friends!",
                  int(RecordsManager::kMaxAddedFriends));
    labelAddContactDecline->setText(text);
    showSmallPanel(viewMultiplayerAddContactDecline);
}

// Only the add-friend button is hidden; the rematch button keeps the state it had. The notice
// reuses the decline panel with another text, as that panel is simply a message with an OK button.
void FimDaFaseViewController::addContactWasAccepted() {
    addContact_ = false;
    activityIndicatorViewAddContact->setHidden(true);
    setButton(buttonAddContact, 0, false);
    const std::string alias = opponentAliasOrEmpty();
    labelAddContactDecline->setText(alias.empty() ? "Invitation was accepted!"
                                                  : withAlias("%@ accepted the invitation!", alias));
    showSmallPanel(viewMultiplayerAddContactDecline);
}

// Closes whichever notice the shared panel is showing: declined, accepted or list full. No button
// is enabled again.
void FimDaFaseViewController::addContactConfirmDecline(View*) { viewMultiplayerAddContactDecline->removeFromSuperview(); }

}  // namespace qm
