// TimeAddition: the time tools among the breeder's tools: the graphs overlay registered with the
// overlay switcher, each finished race's kind and winning time handed to the statistics, and
// the status under the counter ("Paused", the game speed).
#pragma once

#include <cstdint>
#include <memory>

#include "app/addition.h"

class GraphsOverlay;

class TimeAddition : public Addition {
  public:
    TimeAddition();
    ~TimeAddition() override;

    void Start() override;
    void Stop() override;
    void AfterFrame() override;
    void Render() override;

  private:
    std::unique_ptr<GraphsOverlay> graphs_;
    std::uint64_t seenEndings_ = 0;
};
