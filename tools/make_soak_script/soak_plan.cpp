#include "tools/make_soak_script/soak_plan.h"

#include <algorithm>
#include <cstdio>

namespace {

// Playfield places the plan aims at.
constexpr float kStartLineY = 896.0f;
constexpr float kLineLeft = 64.0f;
constexpr float kLineWidth = 832.0f;  // screen width less 64 on both sides
// Frames between the first frames of two commands. The game's cooldown is 17.5 frames, so a
// command pressed 18 frames after the last one is taken; two frames of slack keep it certain.
constexpr long long kCommandGap = 20;
// The most bugs a breeding phase aims for lies in [kPeakLow, kPeakLow + kPeakSpread).
constexpr int kPeakLow = 105;
constexpr int kPeakSpread = 25;

}  // namespace

SoakPlan::SoakPlan(const Options& options) : options_(options), state_(options.seed) {
    // Intro: a key press makes the logo fade fast, and its end brings the first population.
    At(2, "key SPACE down");
    At(3, "key SPACE up");
    now_ = 40;
    for (int cycle = 1; Room(600); ++cycle) {
        Comment("cycle " + std::to_string(cycle));
        Cycle();
    }
}

std::size_t SoakPlan::EventCount() const {
    return static_cast<std::size_t>(std::count_if(
        events_.begin(), events_.end(),
        [&](const Event& e) { return e.frame <= options_.frames && !e.text.starts_with("#"); }));
}

std::uint64_t SoakPlan::Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int SoakPlan::Below(int n) {
    return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n));
}

void SoakPlan::At(long long frame, const std::string& text) {
    events_.push_back({frame, text});
}

void SoakPlan::Command(char key, int hold) {
    now_ = std::max(now_, lastCommand_ + kCommandGap);
    const std::string name(1, key);
    At(now_, "key " + name + " down");
    At(now_ + hold, "key " + name + " up");
    // A held key repeats its command; the last repeat is no later than the last held frame.
    lastCommand_ = now_ + hold - 1;
}

std::string SoakPlan::Number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
    return text;
}

float SoakPlan::LineX(int i, int n) {
    if (n <= 1) {
        return kLineLeft + kLineWidth * 0.5f;
    }
    return kLineLeft + static_cast<float>(i) * kLineWidth / static_cast<float>(n - 1);
}

void SoakPlan::Cycle() {
    Comment("new population, labels held");
    Command('N');
    n_ = options_.bugs;
    Wait(kCommandGap);
    Command('L', 40);
    Wait(40);

    const bool first = firstPeakFrame_ == 0;
    BreedOnTheLine(kPeakLow + Below(kPeakSpread));
    if (first) {
        firstPeakFrame_ = now_;
        firstPeakBugs_ = n_;
    }
    if (!Room(3500)) {
        return;
    }
    Comment("a stone race with more than 30 bugs is refused");
    Command('W');
    Wait(kCommandGap);
    DragToEmptyGround();
    FooterLink();
    LineagePanels();
    DeleteOnTheLine(3 + Below(8));
    Endurance();
    FullRace();
    StoneRaces();
}

// The race key has lined the bugs up at `lineUp`: pick a random bug on the line and drop it
// onto its right-hand neighbour while both still stand on their places, which breeds one bug.
void SoakPlan::DropOntoNeighbour(long long lineUp) {
    const int i = Below(n_ - 1);
    now_ = lineUp + 2;
    Mouse(LineX(i, n_), kStartLineY);
    now_ = lineUp + 3;
    Button("left", true);
    now_ = lineUp + 4;
    Mouse(LineX(i + 1, n_), kStartLineY);
    now_ = lineUp + 5;
    Button("left", false);
    ++n_;
}

void SoakPlan::BreedOnTheLine(int target) {
    Comment("breeding on the start line up to about " + std::to_string(target) + " bugs");
    while (n_ < target && Room(3 * kCommandGap)) {
        // The line-up happens in the update after the race key; in the two updates after that
        // the bugs still stand exactly on their places.
        Command('R');
        const long long start = now_;
        DropOntoNeighbour(start);
        now_ = start + kCommandGap;
        Command('R');  // stop the race
        Wait(kCommandGap);
    }
}

void SoakPlan::DeleteOnTheLine(int count) {
    Comment("deleting with the right button along the line");
    Command('R');
    const long long start = now_;
    now_ = start + 2;
    const int first = Below(std::max(1, n_ - count));
    Mouse(LineX(first, n_), kStartLineY);
    now_ = start + 3;
    Button("right", true);
    for (int k = 1; k < count; ++k) {
        now_ = start + 3 + k;
        Mouse(LineX(first + k, n_), kStartLineY);
    }
    now_ = start + 3 + count;
    Button("right", false);
    n_ = std::max(0, n_ - count);
    now_ = std::max(now_, start + kCommandGap);
    Command('R');
    Wait(kCommandGap);
}

void SoakPlan::DragToEmptyGround() {
    Comment("dragging a bug to empty ground in the middle of a race");
    Command('R');
    const long long start = now_;
    now_ = start + 2;
    Mouse(LineX(0, n_), kStartLineY);
    now_ = start + 3;
    Button("left", true);
    now_ = start + 4;
    Mouse(480.0f, 420.0f);
    now_ = start + 5;
    Button("left", false);
    // The bugs that run into it while the button is up breed with it.
    now_ = start + 120;
    Command('R');
    Wait(kCommandGap);
}

void SoakPlan::FooterLink() {
    Comment("the left footer link");
    Mouse(50.0f, 950.0f);
    Wait(1);
    Button("left", true);
    Wait(1);
    Button("left", false);
    Wait(1);
    Mouse(480.0f, 20.0f);
    lastCommand_ = now_;
    Wait(kCommandGap);
}

void SoakPlan::Tap(const char* key) {
    At(now_, std::string("key ") + key + " down");
    At(now_ + 1, std::string("key ") + key + " up");
    now_ += 2;
}

void SoakPlan::LineagePanels() {
    Comment("the stable: sorting, scrolling, a row selected, a right click kept from the field");
    Mouse(480.0f, 20.0f);
    Tap("TAB");
    // Column headings of the list, then its third row.
    const float speedHeading[2] = {752.0f, 61.0f};
    const float row[2] = {700.0f, 76.0f + 16.0f * 2.0f + 5.0f};
    for (int i = 0; i < 2; ++i) {
        Mouse(speedHeading[0], speedHeading[1]);
        Wait(1);
        Button("left", true);
        Wait(1);
        Button("left", false);
        Wait(1);
    }
    At(now_, "wheel -2");
    Wait(2);
    Tap("DOWN");
    Tap("UP");
    At(now_, "wheel 1");
    Wait(2);
    Mouse(row[0], row[1]);
    Wait(2);
    Button("left", true);
    Wait(1);
    Button("left", false);
    Wait(1);
    Button("right", true);
    Wait(3);
    Button("right", false);
    Wait(10);
    Comment("the inspector of the selected bug, then of a hovered one on the line");
    Tap("I");
    Mouse(LineX(n_ / 2, n_), kStartLineY);
    Wait(20);
    Mouse(150.0f, 230.0f);
    Wait(1);
    Button("left", true);
    Wait(1);
    Button("left", false);
    Wait(20);
    Tap("ESCAPE");
    Tap("ESCAPE");
    Mouse(480.0f, 20.0f);
    Wait(kCommandGap);
}

void SoakPlan::Endurance() {
    Comment("endurance races: E held");
    const int hold = 1500 + Below(1000);
    Command('E', hold);
    Wait(hold + kCommandGap);
}

void SoakPlan::FullRace() {
    Comment("a new population and a race run to the finish");
    Command('N');
    n_ = options_.bugs;
    Wait(kCommandGap);
    Command('R');
    Wait(1000);
}

void SoakPlan::StoneRaces() {
    Comment("a new population and a rolling-stone race, with a drop at the line-up");
    Command('N');
    n_ = options_.bugs;
    Wait(kCommandGap);
    // W must still be held in the update that lines the bugs up.
    Command('W', 2);
    const long long start = now_;
    DropOntoNeighbour(start);
    now_ = start + 1200;
}

std::string SoakPlan::Text() const {
    std::vector<Event> sorted = events_;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });
    std::string text = "# Soak run: seed " + std::to_string(options_.seed) + ", " +
                       std::to_string(options_.frames) + " frames, populations of " +
                       std::to_string(options_.bugs) + "\n";
    for (const Event& e : sorted) {
        if (e.frame > options_.frames) {
            break;
        }
        if (e.text.starts_with("#")) {
            text += e.text + " (frame " + std::to_string(e.frame) + ")\n";
        } else {
            text += std::to_string(e.frame) + " " + e.text + "\n";
        }
    }
    return text;
}
