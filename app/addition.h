// Addition: one of the breeder's tools (results, stable, inspector, saving, time, ...) as the
// game runs it: hooks around the world's update, drawing after the game's own screen, and
// fields of its own in the state dump. Every hook is optional. A tool takes what it shares
// with the others from the hub it is handed at its start; to hear the game's events it adds
// itself as a listener there.
#pragma once

class DROM_OBJECT;
class GameHub;
class JsonBuilder;
class ZBUGDATA;

class Addition {
  public:
    virtual ~Addition() = default;

    // A game starts (the engine, fonts and scenes are up; the world is reset). The hub stays
    // the same for the whole process.
    virtual void Start(GameHub& /*hub*/) {}
    // The game shuts down: give back sprites and anything else that needs the engine.
    virtual void Stop() {}
    // At the very start of a frame, before the world reads its input; keys for the additions
    // are read here.
    virtual void BeforeFrame() {}
    // After each world update, once the stable has given the newborns their ids.
    virtual void AfterWorldUpdate() {}
    // At the end of a frame, after the game's own commands.
    virtual void AfterFrame() {}
    // Draws after the game's own screen, below the notices and the open overlay.
    virtual void Render() {}
    // Draws over the notices and the open overlay: what no panel may hide.
    virtual void RenderOnTop() {}
    // Adds top-level fields to the state dump (json.Key(...) then the value).
    virtual void Dump(JsonBuilder& /*json*/) {}
    // Adds fields to one bug's object in the state dump.
    virtual void DumpBug(JsonBuilder& /*json*/, const DROM_OBJECT& /*body*/,
                         const ZBUGDATA& /*record*/) {}
};
