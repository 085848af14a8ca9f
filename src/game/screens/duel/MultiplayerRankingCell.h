#pragma once
#include <memory>
#include <string>

#include "core/Value.h"
#include "ui/TableViewCell.h"

namespace qm {

class ImageView;
class Label;

// One row of the ranking screen, from the layout "MultiplayerRankingCell"
// ("MultiplayerRankingCelliPad" on a tablet): the bar (gold, silver, bronze or
// plain by position), the photo, the alias (yellow for the player's own row),
// the position ("1st", "2nd", "3rd", "%dth") and the trophies.
class MultiplayerRankingCell : public TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "RankingCell";
    static void registerLayoutClass();

    MultiplayerRankingCell();
    const char* className() const override { return "MultiplayerRankingCell"; }
    const LayoutBindings& layoutBindings() const override;
    void awakeFromNib() override;

    // Fills the row from a ranking entry; isPlayer: the local player's own row.
    void setupWithDataIsPlayer(const Value& entry, bool isPlayer);

    // "1st", "2nd", "3rd", else "%dth" (so 21 reads 21th); and the bar for that position.
    static std::string positionText(int64_t ranking);
    static std::string backgroundFor(int64_t ranking);

    std::shared_ptr<ImageView> imageViewBackground, imageViewPlayerPhoto;
    std::shared_ptr<Label> labelPlayerAlias, labelPlayerRanking, labelPlayerTrophies;
};

}  // namespace qm
