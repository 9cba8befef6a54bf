// StartCode: the genome code given at the start (--hatch, a shared link in the browser),
// hatched in the middle of the field once play begins; a code that fails its check leaves a
// notice and no bug.
#pragma once

#include <string>

class GameHub;

class StartCode {
  public:
    // The code of this run; empty hatches nothing.
    void Arm(const std::string& code);
    // At the end of each frame: hatches the code at the first frame in play, once.
    void AfterFrame(GameHub& hub, float x, float y);

  private:
    std::string code_;
    bool due_ = false;
};
