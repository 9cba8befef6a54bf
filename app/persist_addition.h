// PersistAddition: the keys and dump fields of keeping the population: F5 saves to the slot,
// F9 loads it, Ctrl+C copies the hovered bug's genome code and Ctrl+V hatches a bug from one.
#pragma once

#include "app/addition.h"

class PersistAddition : public Addition {
  public:
    void Start(GameHub& hub) override;
    void BeforeFrame() override;
    void AfterFrame() override;
    void Dump(JsonBuilder& json) override;
    void DumpBug(JsonBuilder& json, const DROM_OBJECT& body, const ZBUGDATA& record) override;

  private:
    void CopyCode();
    void PasteCode();

    GameHub* hub_ = nullptr;
};
