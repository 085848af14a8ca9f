/*
 * Makes up random player names from three word lists: given names, surname initials and nicknames.
 * Each list is filled from constants the first time it is needed and then stays unchanged for the
 * life of the process. The random functions reach the lists through accessors that fill them
 * first, so callers need no set-up step. An empty list is the sign that it has not been built.
 */
#include "game/multiplayer/NameGenerator.h"

#include "game/support/RandomHelper.h"

namespace qm {
namespace {

// Shared by the whole process and filled on demand. The accessors hand out references to these
// vectors, so clearing or refilling one later would pull the strings away from callers that still
// hold such a reference.
std::vector<std::string> givenNameList;
std::vector<std::string> initialList;
std::vector<std::string> nicknameList;
// Raised once for each list actually filled, so it ends at 3 when all three have been used,
// however many names are drawn.
int builds = 0;

// 200 ordinary given names of mixed origin.
const char* const kGivenNames[] = {
    "Aaron", "Abel", "Ada", "Adele", "Adrian", "Agnes", "Aida", "Alba",
    "Alder", "Alma", "Alvar", "Amara", "Amos", "Anders", "Andrea", "Anika",
    "Anton", "Ari", "Arlo", "Astrid", "Aurel", "Basil", "Beatrix", "Benno",
    "Berit", "Bianca", "Boris", "Bram", "Brenna", "Bruno", "Calla", "Calvin",
    "Camila", "Carlo", "Cassia", "Cedric", "Celia", "Cyrus", "Dalia", "Damon",
    "Daria", "Dario", "Delia", "Dennis", "Dina", "Dorian", "Edda", "Edgar",
    "Edith", "Eero", "Elias", "Elise", "Elmer", "Elna", "Emil", "Enzo",
    "Erik", "Esme", "Esther", "Ewan", "Fabio", "Farah", "Felix", "Fenna",
    "Flora", "Frida", "Gabor", "Gemma", "Gideon", "Greta", "Gunnar", "Hana",
    "Hannes", "Hedda", "Helga", "Henrik", "Hilda", "Hugo", "Ida", "Igor",
    "Ilse", "Imre", "Ines", "Ingrid", "Ira", "Isak", "Ivo", "Jana",
    "Jasper", "Joel", "Jonas", "Jora", "Juno", "Kaia", "Kalle", "Karin",
    "Keir", "Kira", "Klaus", "Lars", "Leda", "Leif", "Lena", "Leon",
    "Lida", "Linus", "Livia", "Lorenz", "Luca", "Lydia", "Mads", "Magda",
    "Malin", "Marek", "Mari", "Marit", "Mateo", "Milo", "Mina", "Mira",
    "Nadia", "Nils", "Nina", "Noor", "Odile", "Olaf", "Olga", "Omar",
    "Orla", "Oskar", "Otto", "Paola", "Pavel", "Petra", "Pia", "Quinn",
    "Rafael", "Ragna", "Rhea", "Rina", "Rolf", "Rosa", "Ruben", "Runa",
    "Sabine", "Sander", "Sara", "Selma", "Sigrid", "Silas", "Sonja", "Stefan",
    "Sven", "Tamar", "Tarek", "Teodor", "Thea", "Tilda", "Timo", "Tobias",
    "Tove", "Ulla", "Ulric", "Una", "Vera", "Vidar", "Viggo", "Vilma",
    "Vito", "Wanda", "Wilma", "Xenia", "Yara", "Yusuf", "Zara", "Zeno",
    "Zofia", "Alvin", "Brita", "Cosmo", "Dagny", "Elin", "Fredo", "Gisela",
    "Hakon", "Ilka", "Jorun", "Kasper", "Liesel", "Maren", "Njal", "Oda",
    "Per", "Renate", "Stig", "Tuva", "Ove", "Wenke", "Yrsa", "Zelda",
};

// 265 handles, two of them twice.
const char* const kNicknames[] = {
    "SwiftReed", "Dustybyte97", "saltyraven", "cedarbadger", "frostyharbor", "AmberQuill",
    "1velvetPetal", "VelvetRaven", "mistyowl18", "paleharbor", "LunarRaven", "rustypetal82",
    "silverwren", "amberraven", "silvermarsh55", "swiftkettle59", "saltylark", "rustypine",
    "PalePebble", "SwiftKettle", "amberpetal22", "7swiftReed", "Dustybyte587", "swiftotter77",
    "Mellowraven71", "AmberEmber", "Amberowl318", "VelvetKettle", "tidywren", "hollowwren",
    "lunarmarsh", "Palereed408", "tidymarsh", "hollowflint18", "FrostyQuill", "frostywren49",
    "mistyreed", "mossypine2", "mellowraven", "palefox", "copperwren41", "Pebble93mossy",
    "Dusty Kettle", "CopperFlint", "TidyPetal", "tidyowl", "silverkettle", "swiftthistle",
    "quietraven", "lunarwren10", "SilverThistle", "briskwren61", "Lunarpetal478", "MellowMarsh",
    "Mossypetal759", "Briskmarsh166", "cedarfox", "cedarwren", "Copperfox306", "amberember22",
    "saltypine65", "swiftpine98", "Silverpine758", "mistybadger46", "Quietfox484", "briskbadger45",
    "Wren56hollow", "amberpine", "MellowBadger", "Thistle88mellow", "6quietMarsh", "4amberPetal",
    "MellowComet", "Swiftbyte995", "TidyKettle", "ambercomet", "mossyfox", "hollowreed77",
    "mellowwren", "copperreed", "Lunarpebble143", "Frostybadger217", "quietember", "Cedarpine334",
    "BriskQuill", "6mossyOwl", "Hollowraven530", "frostypebble", "mossypebble57", "rustythistle",
    "mossycomet", "stormypetal42", "cedarpebble14", "copperowl", "Briskowl520", "hollowquill",
    "AmberKettle", "cedarthistle89", "briskkettle62", "cedarpine34", "Copperbadger141", "FrostyPetal",
    "swiftbyte55", "amberbadger16", "mossywren", "mossykettle", "Lunar Flint", "FrostyPebble",
    "FrostyBadger", "amberwren", "CopperKettle", "QuietFlint", "stormylark9", "Pine23lunar",
    "Rustyember840", "FrostyEmber", "copperpebble90", "SwiftByte", "Rusty Harbor", "briskfox34",
    "Amber Thistle", "Amber Ember", "HollowFox", "5copperHarbor", "stormyreed", "Petal43misty",
    "dustycomet", "palelark27", "palekettle23", "Briskwren257", "dustyfox", "Quill75cedar",
    "2mellowPine", "frostymarsh51", "cedarlark30", "Swiftbadger724", "Flint16mossy", "briskharbor",
    "Amber Flint", "palethistle", "PaleOwl", "RustyEmber", "Wren80brisk", "swiftpine",
    "PaleBadger", "QuietOtter", "mellowember26", "Mistypebble94", "briskbyte", "VelvetOwl",
    "palelark11", "Velvet Pebble", "MossyThistle", "swiftmarsh", "Cedarharbor832", "9cedarReed",
    "Velvetfox599", "mistybyte", "Wren58mossy", "quietquill63", "BriskFox", "Amber Pebble",
    "amberpebble", "Mellowember867", "Briskpine211", "MistyKettle", "TidyByte", "paleowl83",
    "silverbyte43", "brisklark18", "quietmarsh", "briskpetal87", "Mellowlark293", "HollowKettle",
    "lunarquill", "ambermarsh", "Hollowbyte992", "HollowEmber", "silverbyte19", "Ember26cedar",
    "StormyPebble", "lunarwren", "mellowflint", "quietmarsh52", "PaleReed", "tidyotter",
    "SwiftFox", "swiftflint", "5silverFox", "briskwren", "tidyraven", "Frosty Ember",
    "briskpetal", "palereed", "briskharbor25", "Salty Harbor", "tidyquill93", "7amberOwl",
    "Hollowthistle660", "palemarsh", "FrostyOtter", "BriskEmber", "MistyLark", "tidypetal",
    "rustybyte", "mellowquill", "copperbadger", "rustyotter41", "MistyWren", "Velvet Badger",
    "FrostyFlint", "CedarBadger", "SwiftOwl", "velvetwren", "cedarpebble28", "tidyflint56",
    "Marsh72frosty", "QuietByte", "Kettle41cedar", "lunarpine", "8cedarPetal", "Amberquill2",
    "mossypine5", "palereed68", "frostypetal", "4palePebble", "tidyember", "stormyfox",
    "PaleKettle", "SwiftPine", "mistyquill", "frostylark", "Silver Marsh", "FrostyByte",
    "frostywren", "Dustyotter372", "tidybadger", "palepebble", "SilverPine", "brisklark",
    "stormymarsh29", "1mellowHarbor", "1stormyReed", "Fox28silver", "Frostyowl189", "Tidy Kettle",
    "Petal31swift", "swiftbadger", "cedarkettle", "Wren66tidy", "rustypetal", "BriskByte",
    "Quill36lunar", "Tidywren317", "frostybyte", "HollowBadger", "mellowfox32", "TidyOwl",
    "Hollowbyte64", "Briskbadger921", "StormyOtter", "SwiftEmber", "stormybyte", "LunarRaven",
    "Copperbadger141",
};

// Returns a reference into the list, not a copy, so the list must outlive its use. The list must
// not be empty: the range asked for would then run from 0 to -1. The callers here meet this by
// passing what an accessor returned.
const std::string& draw(const std::vector<std::string>& list) {
    return list[size_t(RandomHelper::randomIntBetweenAnd(0, int32_t(list.size()) - 1))];
}

}  // namespace

void NameGenerator::initializeGenerator() {
    // Makes repeated calls cheap and keeps them from counting as another build.
    if (!givenNameList.empty()) return;
    // The length comes from the array itself, so names can be added to or removed from the table
    // without changing a number here.
    givenNameList.assign(std::begin(kGivenNames), std::end(kGivenNames));
    ++builds;
}

// Builds 40 entries: 26 capitals, 9 capitals a second time and 5 small letters. Repetition serves
// as the weight, since draw() picks a position and not a distinct value.
void NameGenerator::initializeSurnameFirstLetterGenerator() {
    if (!initialList.empty()) return;
    // The string is made from the character first, because adding a literal to a bare char would
    // be pointer arithmetic. The loop yields "A." to "Z.".
    for (char c = 'A'; c <= 'Z'; ++c) initialList.push_back(std::string(1, c) + ".");
    // Each of these now holds two of the 40 places, so under an even draw "C." comes up in 2 of 40
    // cases and "A." in 1 of 40.
    for (const char* twice : {"C.", "D.", "F.", "L.", "M.", "P.", "R.", "S.", "V."}) initialList.push_back(twice);
    // Small letters are entries of their own beside the capitals, so a name can also end in a form
    // such as "Ada v.".
    for (const char* small : {"a.", "c.", "d.", "g.", "v."}) initialList.push_back(small);
    ++builds;
}

void NameGenerator::initializeNicknamesGenerator() {
    if (!nicknameList.empty()) return;
    // Copies the table as it is, repeats included. A handle listed twice keeps two places and is
    // twice as likely under an even draw, so the result cannot be used as a set of unique names.
    nicknameList.assign(std::begin(kNicknames), std::end(kNicknames));
    ++builds;
}

// Filling before returning is what lets draw() count on a list with entries. The reference stays
// valid afterwards because later calls leave the filled list alone.
const std::vector<std::string>& NameGenerator::givenNames() {
    initializeGenerator();
    return givenNameList;
}

const std::vector<std::string>& NameGenerator::initials() {
    initializeSurnameFirstLetterGenerator();
    return initialList;
}

const std::vector<std::string>& NameGenerator::nicknames() {
    initializeNicknamesGenerator();
    return nicknameList;
}

// Tells how many lists have been filled so far; asking does not fill one, so it is 0 until a name
// or a list has been requested.
int NameGenerator::buildCount() { return builds; }

// The surname comes from the given names as well, giving results such as "Ada Bruno". The two
// draws are independent, so the same name can appear twice, as in "Ada Ada".
std::string NameGenerator::randomNameAndSurname() {
    const auto& names = givenNames();
    // Drawn in a statement of its own because C++ does not fix the order of two calls within one
    // expression; this way the first random number always belongs to the first name.
    const std::string first = draw(names);
    return first + " " + draw(names);
}

std::string NameGenerator::randomNameAndSurnameFirstLetter() {
    // The given name is drawn before the initial, in the same order as the finished text, for
    // example "Ada" and then "C." for "Ada C.".
    const std::string first = draw(givenNames());
    return first + " " + draw(initials());
}

// Returns a copy, so the caller may change the name without touching the shared list. Handles come
// out exactly as listed, with their own capitals, digits and spaces, and successive calls may
// repeat one.
std::string NameGenerator::randomNickname() { return draw(nicknames()); }

}  // namespace qm
