/*
 * Translates upper-case key names to key codes and back by looking through fixed tables. Letters
 * and digits skip the tables, since their code is the character itself. Other lookups go through
 * the tables in a fixed order, and the first match wins. An unknown name gives 0, and an unknown
 * code gives an empty text.
 */
#include "engine/key_names.h"

#include <array>

#include "engine/hge.h"

namespace {

struct NamedKey {
    std::string_view name;
    int code;
};

constexpr std::array<NamedKey, 27> kNamedKeys = {{
    {"TAB", HGE_KEY_TAB},       {"ENTER", HGE_KEY_ENTER}, {"ESCAPE", HGE_KEY_ESCAPE},
    {"SPACE", HGE_KEY_SPACE},   {"LEFT", HGE_KEY_LEFT},   {"UP", HGE_KEY_UP},
    {"RIGHT", HGE_KEY_RIGHT},   {"DOWN", HGE_KEY_DOWN},   {"F1", HGE_KEY_F1},
    {"F2", HGE_KEY_F2},         {"F3", HGE_KEY_F3},       {"F4", HGE_KEY_F4},
    {"F5", HGE_KEY_F5},         {"F6", HGE_KEY_F6},       {"F7", HGE_KEY_F7},
    {"F8", HGE_KEY_F8},         {"F9", HGE_KEY_F9},       {"F10", HGE_KEY_F10},
    {"F11", HGE_KEY_F11},       {"F12", HGE_KEY_F12},     {"LSHIFT", HGE_KEY_LSHIFT},
    {"RSHIFT", HGE_KEY_RSHIFT}, {"LCTRL", HGE_KEY_LCTRL}, {"RCTRL", HGE_KEY_RCTRL},
    {"PLUS", HGE_KEY_PLUS},     {"MINUS", HGE_KEY_MINUS}, {"", 0},
}};

// The volume keys of the sound, and = (the key that has + above it, the same key to the game:
// PLUS names it back).
constexpr std::array<NamedKey, 3> kBracketKeys = {{
    {"LEFTBRACKET", HGE_KEY_LEFTBRACKET},
    {"RIGHTBRACKET", HGE_KEY_RIGHTBRACKET},
    {"EQUALS", HGE_KEY_PLUS},
}};

// The key that takes back a typed character.
constexpr NamedKey kBackspace = {"BACKSPACE", HGE_KEY_BACKSPACE};

// Takes an int so that a code beyond the range of char is turned down before NameOf narrows it.
bool LetterOrDigit(int code) {
    return (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9');
}

}  // namespace

namespace KeyNames {

int CodeOf(std::string_view name) {
    if (name.size() == 1 && LetterOrDigit(name[0])) {
        return name[0];
    }
    if (name.empty()) {
        return 0;
    }
    for (const NamedKey& key : kNamedKeys) {
        if (key.name == name) {
            return key.code;
        }
    }
    for (const NamedKey& key : kBracketKeys) {
        if (key.name == name) {
            return key.code;
        }
    }
    return name == kBackspace.name ? kBackspace.code : 0;
}

std::string_view NameOf(int code) {
    static constexpr std::string_view kSingles = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    if (LetterOrDigit(code)) {
        // The view points into the static text, so it outlives the call: 'C' is found at index 12
        // and gives the one character there.
        return kSingles.substr(kSingles.find(static_cast<char>(code)), 1);
    }
    // This table must be searched before kBracketKeys: HGE_KEY_PLUS stands in both, and the
    // earlier match makes it PLUS rather than EQUALS.
    for (const NamedKey& key : kNamedKeys) {
        if (key.code == code && code != 0) {
            return key.name;
        }
    }
    for (const NamedKey& key : kBracketKeys) {
        if (key.code == code) {
            return key.name;
        }
    }
    return code == kBackspace.code ? kBackspace.name : std::string_view();
}

std::string_view Summary() {
    // Written out by hand, so a name added to the tables must be added here too.
    return "A-Z, 0-9, TAB, F1-F12, SPACE, ESCAPE, ENTER, PLUS, MINUS, EQUALS, LEFTBRACKET, "
           "RIGHTBRACKET, BACKSPACE, LCTRL, RCTRL, LSHIFT, RSHIFT, UP, DOWN, LEFT or RIGHT";
}

}  // namespace KeyNames
