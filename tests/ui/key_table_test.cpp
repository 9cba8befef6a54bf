// The key table: every tool's action has one binding, no two bindings share a key, the key card
// and --help are made from it, and the README's table of keys says what the table says.
#include "ui/key_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ui/key_card.h"

namespace {

std::vector<std::string> ReadmeKeyRows() {
    std::ifstream in(std::string(ZEMA_SOURCE_DIR) + "/README.md");
    EXPECT_TRUE(in) << "README.md not found";
    std::vector<std::string> rows;
    std::string line;
    bool inControls = false;
    while (std::getline(in, line)) {
        if (line == "## Controls") {
            inControls = true;
        } else if (inControls && line.rfind("## ", 0) == 0) {
            break;
        } else if (inControls && line.rfind("| ", 0) == 0 && line.rfind("| Key / mouse", 0) != 0) {
            rows.push_back(line);
        }
    }
    return rows;
}

std::string FirstCell(const std::string& row) {
    const std::size_t end = row.find(" | ");
    return end == std::string::npos ? row : row.substr(2, end - 2);
}

}  // namespace

TEST(KeyTable, EveryToolActionHasOneBindingAndNoTwoBindingsShareAKey) {
    std::set<KeyAction> actions;
    std::set<std::pair<int, bool>> keys;
    for (const KeyBinding& binding : KeyTable::All()) {
        if (binding.action == KeyAction::Design) {
            continue;
        }
        EXPECT_TRUE(actions.insert(binding.action).second) << binding.label << " bound twice";
        EXPECT_EQ(&KeyTable::Of(binding.action), &binding) << binding.label;
        for (const int key : {binding.key, binding.otherKey}) {
            if (key != 0) {
                EXPECT_TRUE(keys.insert({key, binding.ctrl}).second)
                    << binding.label << " takes a key another binding has";
            }
        }
        EXPECT_STRNE(binding.explained, "") << binding.label << " is not explained";
    }
    // The design's letters are its own: no tool takes them without Ctrl.
    for (const int designKey : {'N', 'R', 'E', 'W', 'L'}) {
        EXPECT_EQ(keys.count({designKey, false}), 0u) << static_cast<char>(designKey);
    }
    EXPECT_EQ(actions.size(), static_cast<std::size_t>(KeyAction::ClosePanel));
}

// The card shows the table's rows in its order, a heading before each group.
TEST(KeyTable, TheKeyCardIsMadeFromTheTable) {
    const KeyCard card(960.0f, 960.0f);
    std::vector<std::string> expected;
    const KeyBinding* previous = nullptr;
    for (const KeyBinding& binding : KeyTable::All()) {
        if (previous == nullptr || previous->group != binding.group) {
            expected.push_back(std::string("# ") + KeyTable::GroupName(binding.group));
        }
        previous = &binding;
        expected.push_back(std::string(binding.label) + " = " + binding.does);
    }
    std::vector<std::string> shown;
    for (const KeyCard::Row& row : card.Rows()) {
        shown.push_back(row.does == nullptr ? std::string("# ") + row.key
                                            : std::string(row.key) + " = " + row.does);
    }
    EXPECT_EQ(shown, expected);
}

TEST(KeyTable, HelpListsEveryBindingWithinItsWidth) {
    const std::string help = KeyTable::HelpLines(79);
    std::istringstream lines(help);
    std::string line;
    while (std::getline(lines, line)) {
        EXPECT_LE(line.size(), 79u) << line;
    }
    for (const KeyBinding& binding : KeyTable::All()) {
        EXPECT_NE(help.find(std::string("  ") + binding.label + " "), std::string::npos)
            << binding.label;
    }
    // A description too long for one line goes on below it, in the description's column,
    // every word kept.
    std::string narrow = KeyTable::HelpLines(40);
    std::istringstream narrowLines(narrow);
    while (std::getline(narrowLines, line)) {
        EXPECT_LE(line.size(), 40u) << line;
    }
    const std::string continued = "\n                ";
    ASSERT_NE(narrow.find(continued), std::string::npos) << narrow;
    for (std::size_t at = narrow.find(continued); at != std::string::npos;
         at = narrow.find(continued)) {
        narrow.replace(at, continued.size(), " ");
    }
    EXPECT_NE(narrow.find("W             Start or stop a rolling-stone race (at most 30 bugs)\n"),
              std::string::npos)
        << narrow;
}

// The README's key table has one row per tool binding, as the table writes it, and no row of
// a key the table does not know (the design's own keys aside).
TEST(KeyTable, TheReadmeKeyTableAgreesWithTheTable) {
    const std::vector<std::string> rows = ReadmeKeyRows();
    ASSERT_FALSE(rows.empty());
    const std::set<std::string> readme(rows.begin(), rows.end());
    std::set<std::string> labels;
    for (const KeyBinding& binding : KeyTable::All()) {
        labels.insert(binding.label);
        if (binding.action == KeyAction::Design && binding.key != 0) {
            labels.insert(std::string(1, static_cast<char>(binding.key)));
        }
        if (binding.action != KeyAction::Design) {
            EXPECT_EQ(readme.count(KeyTable::ReadmeRow(binding)), 1u)
                << "README lacks or words differently: " << KeyTable::ReadmeRow(binding);
        }
    }
    for (const std::string& row : rows) {
        const std::string key = FirstCell(row);
        const bool designMouse = key.find("mouse") != std::string::npos;
        EXPECT_TRUE(designMouse || labels.count(key) == 1)
            << "README names a key the table does not have: " << row;
    }
}
