#pragma once
#include "game/records/Chapter.h"

namespace qm {

class RecordsManager;

// What a chapter kind fixes; one row per kind in ChapterKinds.cpp.
struct ChapterKindInfo {
    int32_t number;  // -1 for the duel kind
    int32_t lossesFor2Star;
    int32_t lossesFor3Star;
    bool (RecordsManager::*requiredWeapon)() const;  // the owned weapon the chapter needs; null: none
    bool acceptsAllWeapons;  // every weapon id, or (when false) only those in weapons
    uint32_t weapons;        // bit i: weapon id i (refused ones when acceptsAllWeapons)
    const char* name;        // null: none
    bool showsBulletsRemaining;
};

// Row 0 is the duel kind, rows 1 to 19 the numbered chapters.
inline constexpr int kChapterKindCount = 20;
const ChapterKindInfo& chapterKindInfo(int row);
bool chapterKindOwnsRequiredWeapon(const ChapterKindInfo& kind);
bool chapterKindAcceptsWeapon(const ChapterKindInfo& kind, int32_t weapon);
bool chapterKindAcceptsEquippedWeapon(const ChapterKindInfo& kind);

// A chapter of one kind; the class itself tells which chapter it is.
template <int Row>
class ChapterKind : public Chapter {
public:
    static const ChapterKindInfo& info() { return chapterKindInfo(Row); }

    int32_t lossesFor2Star() const override { return info().lossesFor2Star; }
    int32_t lossesFor3Star() const override { return info().lossesFor3Star; }
    bool unlocked_requiredWeapon() const override { return chapterKindOwnsRequiredWeapon(info()); }
    bool hasEquippedRequiredWeapon() const override { return chapterKindAcceptsEquippedWeapon(info()); }
    bool hasEquippedRequiredWeaponByWeapoinType(int32_t weapon) const override {
        return chapterKindAcceptsWeapon(info(), weapon);
    }
    std::optional<std::string> name() const override {
        if (!info().name) return std::nullopt;
        return std::string(info().name);
    }
    bool shouldShowBulletsRemaining() const override { return info().showsBulletsRemaining; }
};

// A new chapter of the kind of that number (1 to 19); a plain Chapter otherwise.
std::shared_ptr<Chapter> makeChapterOfKind(int32_t number);

using Chapter_Multiplayer = ChapterKind<0>;
using Chapter_Rookie = ChapterKind<1>;
using Chapter_FastReload = ChapterKind<2>;
using Chapter_WindAndDistance = ChapterKind<3>;
using Chapter_Intermediate = ChapterKind<4>;
using Chapter_Silenced = ChapterKind<5>;
using Chapter_ClinicalShot = ChapterKind<6>;
using Chapter_Special = ChapterKind<7>;
using Chapter_Skilled = ChapterKind<8>;
using Chapter_WindChanging = ChapterKind<9>;
using Chapter_Master = ChapterKind<10>;
using Chapter_NightVision = ChapterKind<11>;
using Chapter_NightVisionPuzzle = ChapterKind<12>;
using Chapter_NightVisionPuzzle2 = ChapterKind<13>;
using Chapter_Infinity = ChapterKind<14>;
using Chapter_Christmas = ChapterKind<15>;
using Chapter_Easter = ChapterKind<16>;
using Chapter_July4 = ChapterKind<17>;
using Chapter_Weekly = ChapterKind<18>;
using Chapter_FastTrack = ChapterKind<19>;

}  // namespace qm
