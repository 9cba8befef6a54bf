/*
 * A link is first written into a command text, which is recorded, and the same text is then split
 * back into words to make the argument list. LinkCommand and SplitCommand must therefore agree on
 * separator and quote.
 */
#include "app/link_launcher.h"

#include "app/delimited_field.h"
#include "app/game_globals.h"
#include "app/game_hub.h"

namespace {

constexpr char kSeparator = ' ';
constexpr char kQuote = '"';
// The program word of the command and what opens links on a Linux desktop.
constexpr const char* kProgramWord = "Explorer";
constexpr const char* kDesktopOpener = "xdg-open";

}  // namespace

std::string LinkCommand(const std::string& link) {
    std::string command;
    SetDelimitedField(command, kSeparator, kProgramWord, 0, kQuote);
    SetDelimitedField(command, kSeparator, link, 1, kQuote);
    return command;
}

std::vector<std::string> SplitCommand(const std::string& command) {
    std::vector<std::string> words;
    std::string word;
    // Kept apart from the text in word, so that an empty pair of quotes still counts as a word.
    bool inWord = false;
    bool inQuotes = false;
    for (std::size_t i = 0; i < command.size(); ++i) {
        const char c = command[i];
        if (c == kQuote) {
            inWord = true;
            // Inside quotes, "a ""b""" gives the single word a "b": each doubled quote adds one
            // quote and the last one closes.
            if (inQuotes && i + 1 < command.size() && command[i + 1] == kQuote) {
                word += kQuote;
                ++i;
            } else {
                inQuotes = !inQuotes;
            }
        } else if (c == kSeparator && !inQuotes) {
            if (inWord) {
                words.push_back(word);
                word.clear();
                inWord = false;
            }
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) {
        words.push_back(word);
    }
    return words;
}

void LaunchLink(const std::string& link) {
    const std::string command = LinkCommand(link);
    RememberText(launchedCommands, command);
    std::vector<std::string> argv = SplitCommand(command);
    // A text that does not split into exactly the program word and one link is recorded but not
    // launched.
    if (argv.size() != 2 || argv[0] != kProgramWord) {
        return;
    }
    argv[0] = kDesktopOpener;
    const bool installed = engine->System_FindProgram(kDesktopOpener);
    // The player is told when either check fails, even if the launch itself reported success.
    if (!engine->System_Launch(argv) || !installed) {
        // Without a program that opens links, the click would otherwise do nothing at all.
        engine->System_Log("No program to open links was found (%s)", kDesktopOpener);
        TheHub().ShowNotice("No program to open links was found");
    }
}
