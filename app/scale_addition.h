// ScaleAddition: the interface scale of the breeder's panels and texts (100 %, 125 %, 150 %):
// read from the player's settings at start, changed with Ctrl+= / Ctrl+- / Ctrl+0, kept in the
// settings on every change and handed to the hub's painter.
#pragma once

#include <string>

#include "app/addition.h"

class ScaleAddition : public Addition {
  public:
    void Start(GameHub& hub) override;
    void BeforeFrame() override;
    void Dump(JsonBuilder& json) override;

    int Percent() const { return percent_; }

  private:
    void Apply();

    GameHub* hub_ = nullptr;
    std::string settingsPath_;
    int percent_ = 100;
};
