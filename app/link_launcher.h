// Opening a footer link in the player's web browser.
#pragma once

#include <string>
#include <vector>

// The command text that opens a link: "Explorer", a blank and the link, quoted as needed.
std::string LinkCommand(const std::string& link);

// Splits a command text into its words by the same rules that built it: blanks divide words
// outside double quotes, and a doubled quote inside quotes stands for one quote.
std::vector<std::string> SplitCommand(const std::string& command);

// Builds the command, records it, and starts the desktop's opener with the link as one
// argument: no shell is involved, so nothing in a link can run as a command.
void LaunchLink(const std::string& link);
