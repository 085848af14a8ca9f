/*
 * Makes and fills one row of the ranking tables. Once the class is registered, the layout loader
 * can create the cell by name; awakeFromNib then sets the fonts, and setupWithDataIsPlayer writes
 * one entry into the views. Rows are reused, so each fill sets every view again, with fallbacks
 * for a missing photo or alias, and nothing of the previous entry stays.
 */
#include "game/screens/duel/MultiplayerRankingCell.h"

#include "game/multiplayer/SingletonRankingManager.h"
#include "game/support/Utils.h"
#include "ui/Font.h"
#include "ui/ImageAsset.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutBindings.h"
#include "ui/LayoutLoader.h"

namespace qm {
namespace {
using C = MultiplayerRankingCell;
const Color kYellow{1, 0.85f, 0.1f, 1}, kWhite{1, 1, 1, 1};
}  // namespace

void MultiplayerRankingCell::registerLayoutClass() {
    // Has to run before the cell's layout is loaded; the ranking screen does it in its
    // constructor.
    LayoutLoader::registerViewClass("MultiplayerRankingCell", [] { return std::make_shared<MultiplayerRankingCell>(); });
}

MultiplayerRankingCell::MultiplayerRankingCell() : TableViewCell(TableViewCellStyle::Default, kReuseIdentifier) {}

const LayoutBindings& MultiplayerRankingCell::layoutBindings() const {
    static const LayoutBindings bindings = LayoutBindings()
                                               .outlet("imageViewBackground", &C::imageViewBackground)
                                               .outlet("imageViewPlayerPhoto", &C::imageViewPlayerPhoto)
                                               .outlet("labelPlayerAlias", &C::labelPlayerAlias)
                                               .outlet("labelPlayerRanking", &C::labelPlayerRanking)
                                               .outlet("labelPlayerTrophies", &C::labelPlayerTrophies);
    return bindings;
}

void MultiplayerRankingCell::awakeFromNib() {
    TableViewCell::awakeFromNib();
    // The labels are used unchecked, so their outlets must be bound by the time this runs.
    const float s = Utils::getScaleFactor();
    labelPlayerAlias->setFont(Font::named("Arvo-BoldItalic", 36 * s));
    labelPlayerRanking->setFont(Font::named("Arvo-Bold", 36 * s));
    labelPlayerTrophies->setFont(Font::named("Arvo-Italic", 36 * s));
    setSelectionStyle(TableViewCellSelectionStyle::None);
    setBackgroundColor(Color{0, 0, 0, 0});
}

std::string MultiplayerRankingCell::positionText(int64_t ranking) {
    switch (ranking) {
        case 1: return "1st";
        case 2: return "2nd";
        case 3: return "3rd";
        default: return std::to_string(ranking) + "th";
    }
}

// Uses the same cases as positionText, so bar and text agree; a change to one belongs in the other
// too.
std::string MultiplayerRankingCell::backgroundFor(int64_t ranking) {
    switch (ranking) {
        case 1: return "Multiplayer_ranking_bar_1st.png";
        case 2: return "Multiplayer_ranking_bar_2nd.png";
        case 3: return "Multiplayer_ranking_bar_3rd.png";
        default: return "Multiplayer_ranking_bar.png";
    }
}

void MultiplayerRankingCell::setupWithDataIsPlayer(const Value& entry, bool isPlayer) {
    // The photo: a picture name, or the one the ranking client fetched for a best player.
    std::shared_ptr<ImageAsset> photo;
    // The type is tested before the text is read; a missing id or one of another type becomes
    // empty and skips the fetched photo.
    const std::string id = entry["game_center_id"].isString() ? entry["game_center_id"].text() : std::string();
    if (!id.empty()) {
        if (auto image = SingletonRankingManager::getInstance().photoForRankedPlayer(id); image && !image->empty())
            photo = ImageAsset::fromImage(*image, "ranking:" + id);
    }
    // Tried only when no fetched image was found; the generic avatar comes last, also when the
    // named picture yields nothing.
    if (!photo && entry["photo"].isString() && !entry["photo"].text().empty()) photo = ImageAsset::named(entry["photo"].text());
    if (!photo) photo = ImageAsset::named(SingletonRankingManager::kGenericAvatar);
    imageViewPlayerPhoto->setImage(photo);
    // Outside text is shown as it stands, never used as a format.
    labelPlayerAlias->setText(entry["alias"].isString() ? entry["alias"].text() : std::string());
    labelPlayerAlias->setTextColor(isPlayer ? kYellow : kWhite);
    // The score is narrowed to int before it is formatted, so it has to fit one.
    labelPlayerTrophies->setText(Utils::convertIntToFormattedString(int(entry["score"].asInt())));
    const int64_t ranking = entry["ranking"].asInt();
    labelPlayerRanking->setText(positionText(ranking));
    imageViewBackground->setImage(ImageAsset::named(backgroundFor(ranking)));
}

}  // namespace qm
