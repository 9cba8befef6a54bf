// KeyTable: every key of the game, written once: the design's own keys as the key card shows
// them, and each binding of the breeder's tools (key, modifier, group, what it does). The
// tools' handlers look their keys up here; the F1 key card, --help's key lines and the README's
// key table are made from it.
#pragma once

#include <cstddef>
#include <span>
#include <string>

// What a binding of the breeder's tools does; Design marks the design's own keys, which its
// frame function reads itself.
enum class KeyAction {
    Design,
    KeyCard,
    Stable,
    Inspector,
    Graphs,
    Goals,
    Pause,
    // The key speeds the game up, the other key slows it down.
    Speed,
    SaveSlot,
    LoadSlot,
    CopyCode,
    PasteCode,
    SaveStats,
    Screenshot,
    FullScreen,
    // Sound off and on; with Shift, the garden's ambience off and on.
    Mute,
    Ambience,
    // The key turns the volume up, the other key down.
    Volume,
    Undo,
    // In the load panel: the key moves the choice up, the other key down.
    PickSave,
    LoadPicked,
    // In the goals panel: the key chooses the race kind before, the other key the one after;
    // the number keys from this one's key race the chosen kind's class of that number.
    PickClass,
    RaceClass,
    // In the inspector: name the bug shown; back to the bug shown before an ancestor.
    Rename,
    InspectorBack,
    // With Ctrl: the key draws the panels and texts of the breeder's tools larger, the other
    // key smaller; and back to their own size.
    InterfaceScale,
    InterfaceReset,
    // The last: the tools' actions are counted up to it.
    ClosePanel,
};

// The key card's groups, in their order.
enum class KeyGroup { Breeding, Views, Time, Sound, Files };

struct KeyBinding {
    KeyAction action = KeyAction::Design;
    // The key code (0 for the mouse), and a second key that does the same (0 for none).
    int key = 0;
    int otherKey = 0;
    // Held with Ctrl (left or right).
    bool ctrl = false;
    KeyGroup group = KeyGroup::Breeding;
    // The key as every list writes it ("Ctrl+V", "P, Space").
    const char* label = "";
    // What it does, on the key card and in --help.
    const char* does = "";
    // What it does in the README's table of keys, said at more length.
    const char* explained = "";
    // Held with Shift (left or right); without it the key does something else or nothing.
    bool shift = false;
};

namespace KeyTable {

// Every binding, the design's first within each group, in the key card's order.
std::span<const KeyBinding> All();
// The binding of a tool's action (never Design).
const KeyBinding& Of(KeyAction action);
// The key code of a tool's action.
int KeyOf(KeyAction action);
// The group's heading on the key card.
const char* GroupName(KeyGroup group);
// The README's row of a binding: "| label | explained |".
std::string ReadmeRow(const KeyBinding& binding);
// --help's key lines: "  label  does" for every binding, grouped, each line at most `width`
// characters where the texts allow.
std::string HelpLines(std::size_t width = 79);

}  // namespace KeyTable
