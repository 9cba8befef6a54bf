// NameEditor: the player naming a bug in the inspector: F2, or a click on the name, starts
// typing through the engine's text input; Enter keeps the name, Escape drops it. The name
// holds at most 16 characters the fonts can draw and stays distinct among the living bugs;
// once kept it is the bug's name in the stable, the family tree, the banner and the file.
//
// While a name is typed the engine hides the keyboard from the rest of the game, so a typed
// R starts no race and a typed I or Escape closes no panel.
#pragma once

#include <cstdint>
#include <string>

#include "ui/name_field.h"

class GameHub;
class HGE;
struct LineageView;

class NameEditor {
  public:
    void Start(GameHub& hub, HGE* input);
    // Stops typing, if a name was being typed.
    void Stop();
    // Once a frame, after the inspector read its clicks: starts, feeds, keeps or drops the
    // name. `shown` is the bug the open inspector shows, 0 when it is closed or shows none.
    void BeforeFrame(LineageView& view, bool inspectorOpen, std::uint32_t shown);

    const NameField& Field() const { return field_; }

  private:
    void Begin(std::uint32_t id);
    void Keep();
    void End();
    bool Drawable(char32_t c) const;

    GameHub* hub_ = nullptr;
    HGE* engine_ = nullptr;
    NameField field_;
};
