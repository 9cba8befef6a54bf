// TimeAddition: the time tools among the breeder's tools: the graphs overlay registered with the
// overlay switcher, each finished race's kind and winning time handed to the statistics, and
// the status under the counter ("Paused", the game speed).
#pragma once

#include <memory>

#include "app/addition.h"
#include "stable/game_event.h"

class GraphsOverlay;

class TimeAddition : public Addition, public GameEventListener {
  public:
    TimeAddition();
    ~TimeAddition() override;

    void Start(GameHub& hub) override;
    void Stop() override;
    // The status under the counter: below the open panel's drawing, or over the panel where
    // the panel would hide it.
    void Render() override;
    void RenderOnTop() override;
    void OnGameEvent(const GameEvent& event) override;

  private:
    // Whether the open panel lies over the status's place.
    bool TagsUnderPanel() const;

    GameHub* hub_ = nullptr;
    // This frame's status was drawn below the open panel.
    bool drawnBelow_ = false;
    std::unique_ptr<GraphsOverlay> graphs_;
};
