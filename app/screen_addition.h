// ScreenAddition: full screen as the player leaves it (F11, or the desktop's own action), kept
// in the player's settings for the next game to open that way, and told in the dump.
#pragma once

#include <string>

#include "app/addition.h"

class ScreenAddition : public Addition {
  public:
    void Start(GameHub& hub) override;
    void BeforeFrame() override;
    void Dump(JsonBuilder& json) override;

    // Whether a change is written to the settings: not by a seeded run without --autosave,
    // which replays a script and must start the same however often it runs.
    void KeepSetting(bool keep) { keep_ = keep; }

  private:
    std::string settingsPath_;
    bool fullScreen_ = false;
    bool keep_ = true;
};
