// The browser's stand-in for starting programs: the one program the game starts is the
// desktop's link opener, and on a web page a link opens in a new tab instead.
#include "engine/process_launcher.h"

#include "engine/browser_page.h"

namespace {

constexpr const char* kLinkOpener = "xdg-open";

}  // namespace

bool ProcessLauncher::LaunchDetached(const std::vector<std::string>& argv) {
    if (argv.size() != 2 || argv[0] != kLinkOpener) {
        return false;
    }
    return BrowserPage::OpenLink(argv[1]);
}

bool ProcessLauncher::Installed(const std::string& program) {
    return program == kLinkOpener;
}
