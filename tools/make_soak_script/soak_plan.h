// SoakPlan: the input of a long headless run that plays the whole game over and over: new
// populations, label toggles, breeding by dropping bugs onto their neighbours on the start
// line until there are more than a hundred, deleting, every kind of race and the footer link.
//
// It reads no game state. It aims at bugs through the line-up: a race start puts n bugs at
// x = 64 + i * 832 / (n - 1), y = 896, and for two frames after the line-up they stand still
// there. n is known because every cycle starts with a new population and every drop onto a
// neighbour adds one bug; once the line is crowded, any drop lands on some neighbour anyway.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class SoakPlan {
  public:
    struct Options {
        std::uint64_t seed = 1;
        long long frames = 20000;
        int bugs = 5;  // the population size the game runs with (its --bugs)
    };

    explicit SoakPlan(const Options& options);

    // The script text, one event a line, with comments naming each phase.
    std::string Text() const;
    // Input events in the script, comments not counted.
    std::size_t EventCount() const;
    // The frame at which the first breeding phase has ended, the most bugs of the first cycle,
    // and how many bugs the plan expects there.
    long long FirstPeakFrame() const { return firstPeakFrame_; }
    int FirstPeakBugs() const { return firstPeakBugs_; }

  private:
    struct Event {
        long long frame;
        std::string text;  // the event after the frame number, or "# ..." for a comment
    };

    // Small deterministic generator (splitmix64): the same seed gives the same script on
    // every platform, which the standard distributions do not promise.
    std::uint64_t Next();
    int Below(int n);

    void At(long long frame, const std::string& text);
    void Comment(const std::string& text) { At(now_, "# " + text); }
    // Holds a key for `hold` frames starting now; the next command waits for the cooldown.
    void Command(char key, int hold = 1);
    void Mouse(float x, float y) { At(now_, "mouse " + Number(x) + " " + Number(y)); }
    void Button(const char* which, bool down) {
        At(now_, std::string("button ") + which + (down ? " down" : " up"));
    }
    void Wait(long long frames) { now_ += frames; }
    bool Room(long long frames) const { return now_ + frames < options_.frames; }

    static std::string Number(float v);
    static float LineX(int i, int n);

    void Cycle();
    void DropOntoNeighbour(long long lineUp);
    void BreedOnTheLine(int target);
    void DeleteOnTheLine(int count);
    void Endurance();
    void FullRace();
    void StoneRaces();
    void DragToEmptyGround();
    void FooterLink();
    void LineagePanels();
    // A key pressed for one frame, outside the game's command cooldown.
    void Tap(const char* key);

    Options options_;
    std::uint64_t state_;
    std::vector<Event> events_;
    long long now_ = 1;
    long long lastCommand_ = -100;
    int n_ = 0;  // bugs the plan believes are alive
    long long firstPeakFrame_ = 0;
    int firstPeakBugs_ = 0;
};
