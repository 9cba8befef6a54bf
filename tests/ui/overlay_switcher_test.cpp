// One overlay at a time: its key opens it and closes it, another key swaps, Escape closes.
#include "ui/overlay_switcher.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ui/overlay.h"

namespace {

// Logs each Opened as "+" and each Closed as "-", so a test can check the order and number of
// calls as well as which overlay ends up open.
class FakeOverlay : public Overlay {
  public:
    FakeOverlay(const char* name, int key) : name_(name), key_(key) {}
    const char* Name() const override { return name_; }
    int ToggleKey() const override { return key_; }
    void Opened() override { log += "+"; }
    void Closed() override { log += "-"; }
    void Draw(PanelPainter&) override {}
    // Ignores y and claims everything left of x = 100, so the pointer at 10 is covered and the one
    // at 500 is not.
    bool Covers(float x, float) const override { return x < 100.0f; }
    std::string log;

  private:
    const char* name_;
    int key_;
};

constexpr int kEscape = 27;

}  // namespace

TEST(OverlaySwitcher, KeysOpenCloseAndSwapOneOverlayAtATime) {
    FakeOverlay keys("keys", 112);
    FakeOverlay stable("stable", 9);
    OverlaySwitcher switcher;
    switcher.Register(&keys);
    switcher.Register(&stable);
    switcher.Register(&keys);  // twice is once
    switcher.Register(nullptr);

    // All rows run on one switcher, so each starts from the state the row above left; moving a row
    // changes what the later ones should expect.
    const struct {
        int pressed;  // 0: nothing pressed this frame
        const char* open;
    } frames[] = {
        {kEscape, nullptr},  // nothing open: Escape does nothing
        {112, "keys"},      {0, "keys"},        {9, "stable"}, {9, nullptr},
        {9, "stable"},      {kEscape, nullptr}, {112, "keys"}, {112, nullptr},
    };
    for (const auto& frame : frames) {
        switcher.HandleKeys([&](int key) { return key == frame.pressed; }, kEscape);
        const char* open = switcher.OpenName();
        // Null is spelled out as "null" because building a std::string from a null pointer is
        // undefined.
        EXPECT_EQ(open == nullptr ? std::string("null") : std::string(open),
                  frame.open == nullptr ? std::string("null") : std::string(frame.open))
            << "after key " << frame.pressed;
    }
    // Opened by 112, closed when 9 swaps it out, then opened and closed by 112 again: two balanced
    // pairs.
    EXPECT_EQ(keys.log, "+-+-");
    EXPECT_EQ(stable.log, "+-+-");
}

TEST(OverlaySwitcher, OnlyTheOpenOverlayCoversThePointer) {
    FakeOverlay keys("keys", 112);
    OverlaySwitcher switcher;
    switcher.Register(&keys);
    EXPECT_FALSE(switcher.Covers(10.0f, 10.0f));
    switcher.OpenOverlay(&keys);
    EXPECT_TRUE(switcher.Covers(10.0f, 10.0f));
    EXPECT_FALSE(switcher.Covers(500.0f, 10.0f));
    switcher.Clear();
    EXPECT_EQ(switcher.Open(), nullptr);
    // The "-" shows that Clear tells the open overlay it was closed instead of just forgetting it.
    EXPECT_EQ(keys.log, "+-");
}
