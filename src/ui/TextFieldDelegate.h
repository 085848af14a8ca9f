#pragma once
#include <cstddef>
#include <string>

namespace qm {

class TextField;

// What a screen hears from a text field it is the delegate of; every operation
// is optional (the defaults allow everything).
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) {}
    virtual bool textFieldShouldEndEditing(TextField&) { return true; }
    virtual void textFieldDidEndEditing(TextField&) {}
    // A change of the characters [location, location + length) (code points) to replacement.
    virtual bool textFieldShouldChangeCharactersInRangeReplacementString(TextField&, size_t /*location*/,
                                                                          size_t /*length*/,
                                                                          const std::string& /*replacement*/) {
        return true;
    }
    // Return was pressed.
    virtual bool textFieldShouldReturn(TextField&) { return true; }
};

}  // namespace qm
