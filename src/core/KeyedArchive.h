#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/Value.h"

namespace qm {

// The phone's keyed object archive: a binary property list with "$archiver"
// ("NSKeyedArchiver"), "$version" (100000), "$top" {"root": UID} and the
// "$objects" table with "$class" records, read and written through libplist,
// so archives made by the phone game stay readable.
//
// Plain values map to Foundation classes: strings NSString, numbers NSNumber,
// data NSData, dates NSDate, arrays NSArray, dictionaries NSDictionary.
// An object of the game's own class is a dictionary with the key "$class"
// (its class name; "$classes" may list the superclass chain) whose other
// entries are the fields the object encoded under their keys.
namespace KeyedArchive {

std::string archive(const Value& root);
std::optional<Value> unarchive(std::string_view bytes, std::string* error = nullptr);

// Helpers for objects of the game's own classes.
inline constexpr const char* kClassKey = "$class";
Value object(const std::string& className, Value::Dictionary fields = {});
std::string className(const Value& v);  // "" for plain values

}  // namespace KeyedArchive
}  // namespace qm
