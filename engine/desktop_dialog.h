// DesktopDialog: a modal message box on the user's desktop.
#pragma once

#include <string>

class DesktopDialog {
  public:
    // Shows the box and waits for OK; false when no box could be shown (no display).
    static bool Show(const std::string& text, const std::string& caption, bool error);
};
