// DROM_OBJECT: one named, numbered, positioned object of a scene, drawn with a graphic.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class DROM_GRAPHICS;

class DROM_OBJECT {
  public:
    // Objects are made by DROM::CreateObject, which hands out the number; depth starts at y.
    DROM_OBJECT(std::string_view objectName, DROM_GRAPHICS* objectGraphic, float posX, float posY,
                std::int32_t objectNumber);

    DROM_OBJECT(const DROM_OBJECT&) = delete;
    DROM_OBJECT& operator=(const DROM_OBJECT&) = delete;

    // Move the object; the draw order and the depth stay as they are.
    void SetX(float value) { x = value; }
    void SetY(float value) { y = value; }
    // Chooses the frame shown: a row and a column of the graphic's strip.
    void SetFrame(std::int32_t frameRow, std::int32_t frameColumn) {
        row = frameRow;
        frame = frameColumn;
    }

    // Cuts the object's frame out of its graphic's shared sprite, just before it is drawn. A
    // row outside the strip falls back to row 0.
    void SelectFrame();

    float x;
    float y;
    std::string name;
    std::int32_t number;
    void* userData = nullptr;
    bool visible = true;
    bool active = true;
    float angle = 0.0f;
    float scale = 1.0f;
    bool tinted = false;
    std::uint32_t tint = 0xFFFFFFFF;
    DROM_GRAPHICS* graphic;
    float depth;
    std::int32_t row = 0;
    std::int32_t frame = 0;

    // Identity for the whole run: every object ever made gets a new serial, in every scene and
    // after every reset, so an object that reuses a dead object's address is still a stranger
    // to anyone who remembered the dead one (see SceneRef).
    const std::uint64_t serial;

  private:
    friend class DROM;
    // Where the object stands among its scene's last query results, -1 when it is not among
    // them: a removal nulls its result without a walk over them.
    std::int32_t queryPosition_ = -1;
};
