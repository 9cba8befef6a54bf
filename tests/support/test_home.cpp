// TestHome: points every test program's home and XDG folders at a folder in the build tree
// before any test runs, so no test reads or writes the player's saves, settings, profile or
// pictures, and a slot left there by a real game cannot change what a test sees. Tests that
// need a clean folder of their own still make one. frame_bench links it too, with a folder of
// its own.
#include <cstdlib>
#include <string>

namespace {

struct TestHome {
    TestHome() {
        const std::string home = ZEMA_TEST_HOME;
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
        setenv("XDG_STATE_HOME", (home + "/state").c_str(), 1);
        setenv("XDG_PICTURES_DIR", (home + "/pictures").c_str(), 1);
    }
};

const TestHome testHome;

}  // namespace
