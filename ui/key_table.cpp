/*
 * Holds the key bindings in one constant array and answers lookups and text requests from it. Of
 * scans for the first row with a given action, and KeyOf reads the key from that row. HelpLines
 * walks the array in order and prints a heading whenever the group changes, as the key card does,
 * so the order of the rows is also the order shown. Nothing here changes after compilation, so
 * references and text pointers handed out stay valid for the whole run.
 */
#include "ui/key_table.h"

#include <algorithm>
#include <iterator>

#include "engine/hge.h"

namespace {

using A = KeyAction;
using G = KeyGroup;

// Rows of one group must stay together, since readers start a new heading at each change of group.
// Several rows share a key and differ only in modifiers: M is Mute, and with the shift flag
// Ambience; plus and minus are Speed, and with ctrl InterfaceScale. The order of key and otherKey
// carries meaning where the two do opposite things, and it need not follow the label: Volume lists
// the right bracket first because key turns it up, though its label reads "[ / ]". Values are
// positional, with shift last, so rows that leave it out get false.
constexpr KeyBinding kBindings[] = {
    {A::Design, 'N', 0, false, G::Breeding, "N", "New population", ""},
    {A::Design, 'R', 0, false, G::Breeding, "R", "Start or stop a race", ""},
    {A::Design, 'E', 0, false, G::Breeding, "E (hold)", "Endurance races, one after another", ""},
    {A::Design, 'W', 0, false, G::Breeding, "W",
     "Start or stop a rolling-stone race (at most 30 bugs)", ""},
    {A::Design, 0, 0, false, G::Breeding, "Pointer",
     "Over a bug: its properties, and circles around its parents", ""},
    {A::Design, 0, 0, false, G::Breeding, "Drag",
     "Move a bug; drop it on another bug to breed a child", ""},
    {A::Design, 0, 0, false, G::Breeding, "Right click", "Delete the bug under the pointer", ""},
    {A::CopyCode, 'C', 0, true, G::Breeding, "Ctrl+C", "Copy the hovered bug's genome code",
     "copy the genome code of the bug under the pointer"},
    {A::PasteCode, 'V', 0, true, G::Breeding, "Ctrl+V", "Hatch a bug from a genome code",
     "hatch a bug at the pointer from the genome code on the clipboard"},
    {A::Undo, 'Z', 0, true, G::Breeding, "Ctrl+Z", "Undo the last N, deletion, load or hatching",
     "undo the last N, right-click deletion, load or hatching: the population as it was before "
     "it comes back, with ids, names, records and lineage (\"Brought back Steibra\", \"Brought "
     "back 53 bugs\")"},
    {A::KeyCard, HGE_KEY_F1, 0, false, G::Views, "F1", "This key card",
     "the key card: every key on one panel (F1 or Escape closes it)"},
    {A::Stable, HGE_KEY_TAB, 0, false, G::Views, "Tab", "Stable: the living bugs",
     "stable: every living bug in a list; click a heading to sort by it (again to reverse), "
     "scroll with the wheel or the up and down arrows, hover a row to ring that bug on the "
     "field, click a row to select it"},
    {A::Inspector, 'I', 0, false, G::Views, "I", "Inspector: birth card and family tree",
     "inspector: the hovered bug, or the selected one: name, id, genome, records, its birth "
     "card (which parent gave each bit, where the crossover cut fell, which bit mutated) and "
     "its family tree up to great-grandparents; click an ancestor to show it (a living one is "
     "selected too)"},
    {A::Rename, HGE_KEY_F2, 0, false, G::Views, "F2", "In the inspector: name the bug",
     "in the inspector: give the bug a name of your own, up to 16 characters (Enter keeps it, "
     "Escape cancels; a click on the name does the same as F2)"},
    {A::InspectorBack, HGE_KEY_BACKSPACE, 0, false, G::Views, "Backspace",
     "In the inspector: back to the bug shown before",
     "in the inspector: back to the bug shown before the ancestor clicked (the back arrow "
     "does the same)"},
    {A::Graphs, 'G', 0, false, G::Views, "G", "Graphs of the population over time",
     "graphs of the population over game time (Escape closes them)"},
    {A::Goals, 'O', 0, false, G::Views, "O", "Goals: medals, classes, colour book",
     "goals: the best medal of each race kind, the race classes won, the breeder's goals with "
     "their progress and the colour book of the 64 tints"},
    {A::PickClass, HGE_KEY_LEFT, HGE_KEY_RIGHT, false, G::Views, "Left / Right",
     "In the goals panel: choose a race kind",
     "in the goals panel: choose the race kind whose classes the number keys race"},
    {A::RaceClass, '1', 0, false, G::Views, "1-4", "In the goals panel: race that class",
     "in the goals panel: race the chosen kind's class of that number against its rival stable "
     "(a click on a class does the same): its rivals hatch, the race starts as its key starts "
     "it, and the rivals leave when it ends; a class opens once the one below it is won"},
    {A::Design, 'L', 0, false, G::Views, "L", "Labels and life bars on or off", ""},
    {A::FullScreen, HGE_KEY_F11, 0, false, G::Views, "F11", "Full screen on or off",
     "full screen on and off (the desktop's own full-screen action works too)"},
    {A::ClosePanel, HGE_KEY_ESCAPE, 0, false, G::Views, "Escape", "Close the open panel",
     "closes the open panel and forgets the selected bug"},
    {A::InterfaceScale, HGE_KEY_PLUS, HGE_KEY_MINUS, true, G::Views, "Ctrl+= / Ctrl+-",
     "Panels and texts larger / smaller",
     "panels and texts of the breeder's tools larger / smaller: 100 %, 125 % or 150 % (kept "
     "for the next game)"},
    {A::InterfaceReset, '0', 0, true, G::Views, "Ctrl+0", "Panels and texts at 100%",
     "panels and texts back to 100 %"},
    {A::Pause, 'P', HGE_KEY_SPACE, false, G::Time, "P, Space", "Pause and resume",
     "pause and resume: nothing moves, ages or reacts until you resume (\"Paused\" under the "
     "counter)"},
    {A::Speed, HGE_KEY_PLUS, HGE_KEY_MINUS, false, G::Time, "+ / -", "Game speed 1x, 2x, 4x, 8x",
     "game speed 1×, 2×, 4×, 8× (main keys or keypad; shown under the counter when not 1×)"},
    {A::Mute, 'M', 0, false, G::Sound, "M", "Sound off and on",
     "sound off and on (a notice says which)"},
    {A::Ambience, 'M', 0, false, G::Sound, "Shift+M", "Garden ambience off and on",
     "the garden's ambience off and on", true},
    {A::Volume, HGE_KEY_RIGHTBRACKET, HGE_KEY_LEFTBRACKET, false, G::Sound, "[ / ]",
     "Volume down / up, in steps of 10%", "volume down / up, in steps of 10 %"},
    {A::SaveSlot, HGE_KEY_F5, 0, false, G::Files, "F5", "Save the population to the history",
     "save the population to this game's line of the save history (\"Saved 12 bugs\")"},
    {A::LoadSlot, HGE_KEY_F9, 0, false, G::Files, "F9", "Load a saved population",
     "load a saved population in place of the bugs on the field: at once when only one is "
     "saved, else the load panel lists them (Up and Down choose, Enter or a click loads, "
     "Escape closes)"},
    {A::PickSave, HGE_KEY_UP, HGE_KEY_DOWN, false, G::Files, "Up / Down",
     "In the load panel: choose a saved population",
     "in the load panel: choose a saved population"},
    {A::LoadPicked, HGE_KEY_ENTER, 0, false, G::Files, "Enter",
     "In the load panel: load the chosen population",
     "in the load panel: load the chosen population (a click on its row does the same)"},
    {A::Screenshot, HGE_KEY_F12, 0, false, G::Files, "F12", "Save a screenshot",
     "save a screenshot"},
    {A::SaveStats, 'S', 0, true, G::Files, "Ctrl+S",
     "Save the statistics as CSV in the state folder",
     "save the statistics as CSV into the state folder (`zemabugs-stats.csv` and "
     "`zemabugs-stats-races.csv`)"},
};

}  // namespace

namespace KeyTable {

// The span views the array itself, so callers may keep pointers to its rows and texts, as KeyCard
// does with label and does.
std::span<const KeyBinding> All() {
    return kBindings;
}

// The first match wins, so an action used by several rows yields only the earliest: Design would
// give the N row, which is also the fallback.
const KeyBinding& Of(KeyAction action) {
    const auto* found = std::find_if(std::begin(kBindings), std::end(kBindings),
                                     [action](const KeyBinding& b) { return b.action == action; });
    // Every action has its row; the table's test holds it to that.
    return found != std::end(kBindings) ? *found : kBindings[0];
}

// Gives the first key alone. A caller that needs otherKey or the modifiers must go through Of:
// Mute and Ambience both return 'M' here, and Speed returns only the key that speeds up.
int KeyOf(KeyAction action) {
    return Of(action).key;
}

const char* GroupName(KeyGroup group) {
    switch (group) {
        case KeyGroup::Breeding:
            return "Breeding and races";
        case KeyGroup::Views:
            return "Views";
        case KeyGroup::Time:
            return "Time";
        case KeyGroup::Sound:
            return "Sound";
        case KeyGroup::Files:
            return "Files";
    }
    // Reached only by a value outside the named groups, since each of those returns above.
    return "";
}

// Both texts go in as they are, so a vertical bar in a label or an explanation would split the
// table cell.
std::string ReadmeRow(const KeyBinding& binding) {
    return std::string("| ") + binding.label + " | " + binding.explained + " |";
}

std::string HelpLines(std::size_t width) {
    constexpr std::size_t kLabelColumn = 14;
    std::string text;
    const KeyBinding* previous = nullptr;
    for (const KeyBinding& binding : kBindings) {
        if (previous == nullptr || previous->group != binding.group) {
            text += std::string(GroupName(binding.group)) + ":\n";
        }
        previous = &binding;
        std::string line = "  ";
        line += binding.label;
        // Pads the label so that descriptions start after 16 characters: "  N" grows from 3 to 16.
        // A long label still gets one space, as "Ctrl+= / Ctrl+-" takes 17 with its indent and
        // becomes 18. Lengths count bytes, which equal columns here because labels and short
        // descriptions are plain ASCII.
        line.resize(std::max(line.size() + 1, kLabelColumn + 2), ' ');
        // Long descriptions go on below, under the first.
        std::string does = binding.does;
        // With width 40, the Drag text has 24 characters of room and breaks into "Move a bug; drop
        // it on", "another bug to breed a" and "child". Each pass removes at least two characters,
        // so the loop ends.
        while (line.size() + does.size() > width) {
            const std::size_t room = width > line.size() ? width - line.size() : 0;
            // The search may start at index room itself, because the space found there is not
            // printed: at width 79 a cut at 63 after a 16-character prefix fills the line exactly.
            const std::size_t cut = does.rfind(' ', room);
            // No usable space means a word longer than the room, or a width no greater than the
            // prefix. The rest is then written whole, past the width, instead of looping forever
            // on an empty piece.
            if (cut == std::string::npos || cut == 0) {
                break;
            }
            text += line + does.substr(0, cut) + "\n";
            does = does.substr(cut + 1);
            // Continuation lines carry blanks in place of the label, up to the usual column even
            // when a long label pushed the first line further right.
            line.assign(kLabelColumn + 2, ' ');
        }
        // Writes the last piece, or the whole description when it needed no break.
        text += line + does + "\n";
    }
    return text;
}

}  // namespace KeyTable
