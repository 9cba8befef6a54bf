// PersistAddition: the keys, panel and dump fields of keeping the population: F5 saves this
// game's line, F9 loads (the load panel when several populations are saved), Ctrl+Z brings
// back the population before the last N, deletion, load or hatching, Ctrl+C copies the hovered
// bug's genome code and Ctrl+V hatches a bug from one.
#pragma once

#include "app/addition.h"
#include "stable/game_event.h"
#include "ui/save_list_panel.h"

class PersistAddition : public Addition, public GameEventListener {
  public:
    PersistAddition();

    void Start(GameHub& hub) override;
    void Stop() override;
    void BeforeFrame() override;
    void AfterWorldUpdate() override;
    void AfterFrame() override;
    void Dump(JsonBuilder& json) override;
    void DumpBug(JsonBuilder& json, const DROM_OBJECT& body, const ZBUGDATA& record) override;
    // A breeding ends the continue hint; a deletion or a new population is an undo step.
    void OnGameEvent(const GameEvent& event) override;

  private:
    void CopyCode();
    void PasteCode();
    void LoadKey();
    void LoadChosen(std::size_t index);
    void UndoKey();
    // The continue hint stands until the player loads, breeds or starts anew.
    void KeepHint();

    GameHub* hub_ = nullptr;
    SaveListPanel panel_;
};
