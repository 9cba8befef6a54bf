// ResultsAddition: the race results on screen and in the dump: the banner over the playfield
// when a race ends, each bug's record, the last race and the best times of the session.
#pragma once

#include <cstddef>
#include <cstdint>

#include "app/addition.h"
#include "stable/game_event.h"

class ResultsAddition : public Addition, public GameEventListener {
  public:
    // The banner stays 4 seconds, then fades over half a second (frames at 50 a second).
    static constexpr int kShowFrames = 200;
    static constexpr int kFadeFrames = 25;
    // It hangs over the finish line for a second, then slides down in half a second to rest
    // above the start line's notices, clear of the bugs that finished first.
    static constexpr int kTopFrames = 50;
    static constexpr int kSlideFrames = 25;
    static constexpr int kMaxLines = 6;
    static constexpr std::size_t kLineLength = 128;

    void Start(GameHub& hub) override;
    void Stop() override;
    void AfterFrame() override;
    void Render() override;
    void Dump(JsonBuilder& json) override;
    void DumpBug(JsonBuilder& json, const DROM_OBJECT& body, const ZBUGDATA& record) override;
    void OnGameEvent(const GameEvent& event) override;

    // The banner's lines while it shows (count 0 when it does not).
    int BannerLines() const { return framesLeft_ > 0 ? lineCount_ : 0; }
    const char* BannerLine(int i) const { return lines_[i]; }

  private:
    void Build();
    float Fade() const;
    // The banner's top edge now, between the finish line and its resting place.
    float Top(float scale) const;
    void Measure();

    GameHub* hub_ = nullptr;
    // Heard during the frame, acted on at its end.
    bool linedUp_ = false;
    bool finished_ = false;
    // The race that finished was assisted: it earns no medal.
    bool assisted_ = false;
    int framesLeft_ = 0;
    int lineCount_ = 0;
    char lines_[kMaxLines][kLineLength] = {};
    // Bug colours beside the winner's line and the two places (0 = no bug).
    std::uint32_t tints_[kMaxLines] = {};
    // The banner's lines that are places (their colour and bug sit beside them).
    bool isPlace_[kMaxLines] = {};
    bool isRecord_[kMaxLines] = {};
    bool measured_ = false;
    // The interface scale it was measured at.
    int measuredAt_ = 100;
    float width_ = 0.0f;
    float height_ = 0.0f;
};
