/*
 * Holds the table that sets chapter kinds apart and the lookups between a chapter's number, its
 * class and its row. ChapterKind<Row> methods read their row through chapterKindInfo, and weapon
 * questions go on to the shared player record. Row order carries meaning: for the numbered
 * chapters, row, template argument and chapter number are the same.
 */
#include "game/records/ChapterKinds.h"

#include <array>
#include <initializer_list>
#include <typeindex>
#include <utility>

#include "game/records/RecordsManager.h"

namespace qm {
namespace {

// Ids must be 0 to 31 to fit the shift; {2, 4} gives 4 + 16 = 20.
constexpr uint32_t weaponSet(std::initializer_list<int> ids) {
    uint32_t set = 0;
    for (int id : ids) set |= 1u << id;
    return set;
}

constexpr bool kAll = true;
constexpr bool kOnly = false;
constexpr uint32_t kNone = 0;
constexpr uint32_t kNotWindAndDistance = weaponSet({2});
constexpr uint32_t kNightVisionSet = weaponSet({4, 5, 6, 10, 11, 12, 13});
using R = RecordsManager;

// The weapon set changes meaning with the column before it: chapter 4 takes everything except
// weapon 2, while chapter 3 takes only the ids listed. A new row needs kChapterKindCount raised
// with it.
const std::array<ChapterKindInfo, kChapterKindCount> kKinds = {{
    // number, 2 stars, 3 stars, weapon needed, weapons accepted, name, bullets shown
    {-1, 4, 1, nullptr, kAll, kNotWindAndDistance, "Multiplayer", false},
    {1, 6, 1, nullptr, kAll, kNone, nullptr, false},
    {2, 5, 1, nullptr, kAll, kNone, nullptr, false},
    {3, 4, 1, nullptr, kOnly, weaponSet({2, 4, 5, 6, 7, 8, 10}), nullptr, false},
    {4, 5, 1, nullptr, kAll, kNotWindAndDistance, nullptr, false},
    {5, 4, 1, &R::unlocked_silenced, kOnly, weaponSet({3, 4, 5, 6, 9, 10}), "Crowd Pleaser", false},
    {6, 6, 1, &R::unlocked_fastReload, kOnly, weaponSet({1, 4, 5, 6, 10}), "Skilled", false},
    {7, 5, 1, nullptr, kAll, kNone, nullptr, false},
    {8, 6, 0, &R::unlocked_carbine, kOnly, weaponSet({4, 5, 6, 7, 8, 10}), nullptr, false},
    {9, 6, 0, &R::unlocked_chapter8, kOnly, weaponSet({4, 5, 6, 8, 10}), nullptr, false},
    {10, 6, 0, &R::unlocked_chapter9, kOnly, weaponSet({4, 5, 6, 9, 10}), nullptr, false},
    {11, 6, 0, &R::unlocked_nightVision, kOnly, kNightVisionSet, nullptr, false},
    {12, 6, 0, &R::unlocked_nightVision, kOnly, kNightVisionSet, nullptr, false},
    {13, 6, 0, &R::unlocked_nightVision, kOnly, weaponSet({4, 5, 6, 10, 12, 13}), nullptr, false},
    {14, 4, 1, nullptr, kAll, kNotWindAndDistance, "Infinity", false},
    {15, 6, 0, nullptr, kAll, kNone, nullptr, false},
    {16, 6, 0, nullptr, kAll, kNone, nullptr, false},
    {17, 6, 0, nullptr, kAll, kNone, nullptr, false},
    {18, 6, 0, nullptr, kAll, kNone, nullptr, true},
    {19, 6, 0, &R::unlocked_nightVision, kOnly, kNightVisionSet, nullptr, false},
}};

struct KindEntry {
    std::type_index type;
    std::shared_ptr<Chapter> (*make)();
};

template <size_t... Rows>
std::array<KindEntry, kChapterKindCount> makeKindEntries(std::index_sequence<Rows...>) {
    // Expands to one entry per row, in row order. The lambda captures nothing, so it converts to
    // the plain function pointer in KindEntry.
    return {{KindEntry{typeid(ChapterKind<Rows>),
                       [] { return std::shared_ptr<Chapter>(std::make_shared<ChapterKind<Rows>>()); }}...}};
}

const std::array<KindEntry, kChapterKindCount>& kindEntries() {
    // Built on first use, so it is ready even if called while other globals are being initialised.
    static const auto entries = makeKindEntries(std::make_index_sequence<kChapterKindCount>{});
    return entries;
}

}  // namespace

// at() throws for a bad row; a negative one becomes a huge size_t and throws as well.
const ChapterKindInfo& chapterKindInfo(int row) { return kKinds.at(size_t(row)); }

bool chapterKindOwnsRequiredWeapon(const ChapterKindInfo& kind) {
    // Must come first, as calling through a null member pointer is undefined.
    if (!kind.requiredWeapon) return true;
    return (RecordsManager::sharedRecordsManager().*kind.requiredWeapon)();
}

bool chapterKindAcceptsWeapon(const ChapterKindInfo& kind, int32_t weapon) {
    // The range test guards the shift. An id outside 0 to 31 counts as unlisted, so it is refused
    // by an "only" row and accepted by an "all" row.
    const bool listed = weapon >= 0 && weapon < 32 && (kind.weapons >> weapon) & 1u;
    return kind.acceptsAllWeapons ? !listed : listed;
}

bool chapterKindAcceptsEquippedWeapon(const ChapterKindInfo& kind) {
    // With nothing refused, the equipped weapon need not be looked up.
    if (kind.acceptsAllWeapons && kind.weapons == kNone) return true;
    return chapterKindAcceptsWeapon(kind, RecordsManager::sharedRecordsManager().aim());
}

std::shared_ptr<Chapter> makeChapterOfKind(int32_t number) {
    // Number 0 is turned away too, so the duel kind is never made here.
    if (number < 1 || number >= kChapterKindCount) return std::make_shared<Chapter>();
    return kindEntries()[size_t(number)].make();
}

int32_t Chapter::getChapterNumberBasedOnChapterClassType(const std::type_info& kind) {
    const std::type_index type(kind);
    // Starts at row 1 so that the duel kind falls through to -1. Only an exact type matches, not a
    // class derived from a kind.
    for (int row = 1; row < kChapterKindCount; ++row)
        if (kindEntries()[size_t(row)].type == type) return kKinds[size_t(row)].number;
    return -1;
}

}  // namespace qm
