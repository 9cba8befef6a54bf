// DROM: a scene of named, numbered objects kept in depth order, with the registry of the
// graphics they are drawn with.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/string_list.h"
#include "engine/hge.h"
#include "scene/drom_collision_circle.h"
#include "scene/drom_graphics.h"
#include "scene/drom_object.h"
#include "scene/scene_index.h"
#include "scene/scene_ref.h"

class hgeRect;

class DROM {
  public:
    DROM();
    ~DROM();

    DROM(const DROM&) = delete;
    DROM& operator=(const DROM&) = delete;

    // --- Objects ---

    // Makes an object with the next number, at depth y, and lists it by name and depth. The
    // graphic may be null (such an object is listed but never drawn or hit). Null only when the
    // numbers of a very long run are used up.
    DROM_OBJECT* CreateObject(std::string_view name, DROM_GRAPHICS* graphic, float x, float y);
    // The same, listed at `depth` from the start: what CreateObject and then SetDepth give, in
    // one step.
    DROM_OBJECT* CreateObjectAt(std::string_view name, DROM_GRAPHICS* graphic, float x, float y,
                                float depth);
    // Destroys an object of this scene. Null and other scenes' objects are left alone. A query
    // result that pointed at it reads null from then on.
    void RemoveObject(DROM_OBJECT* object);
    // Removes every object, oldest first; numbering starts again at 1.
    void RemoveAllObjects();

    // Position of the object in the draw order, or -1 when it is null or not in this scene.
    int DrawIndexOf(const DROM_OBJECT* object) const;
    // As above for a remembered object, but -1 as well when the object remembered is gone and
    // another one now lives at its address.
    int DrawIndexOf(const SceneRef& ref) const;
    // The remembered object while it is still in this scene, else null.
    DROM_OBJECT* Lookup(const SceneRef& ref) const;

    // Moves an object of this scene in the draw order; larger depths are drawn later.
    void SetDepth(DROM_OBJECT* object, float depth);

    // Finds the active objects whose name begins with the prefix, in name order (objects of
    // one name newest first), and returns how many there are.
    int Query(std::string_view prefix);
    // The index-th object of the last query; null out of range or once it has been removed.
    DROM_OBJECT* QueryResult(int index) const;
    int QueryCount() const { return queryResults_.Count(); }

    // The text under which an object of that depth and number stands in the draw order: the
    // whole part of the depth plus 1,000,000,000, zero-padded to 11 digits, then the number.
    static std::string DepthKey(float depth, std::int32_t number);

    // Read access, in creation order and in draw order.
    int ObjectCount() const { return objects_.Count(); }
    DROM_OBJECT* ObjectAt(int index) const;
    int DrawCount() const { return drawOrder_.Count(); }
    DROM_OBJECT* DrawAt(int index) const;
    const std::string& DrawKeyAt(int index) const { return drawOrder_.Text(index); }
    std::int32_t LastObjectNumber() const { return lastObjectNumber_; }
    // Numbering goes on after number; lets a test reach the last number a scene can give.
    void SetLastObjectNumber(std::int32_t number) { lastObjectNumber_ = number; }
    // Grows whenever an object is made or removed, and never goes back: a reader that saw
    // the same figure before knows the scene holds the same objects.
    std::uint64_t Changes() const { return changes_; }

    // --- Graphics ---

    // Registers a graphic cut from the texture (see DROM_GRAPHICS). Repeated names are kept;
    // FindGraphic then returns the first.
    DROM_GRAPHICS* AddGraphic(std::string_view name, HTEXTURE texture, float frameWidth,
                              float frameHeight, float stripWidth, float stripHeight);
    // The first graphic registered under exactly that name (letter case counts), or null.
    DROM_GRAPHICS* FindGraphic(std::string_view name) const;
    int GraphicCount() const { return graphics_.Count(); }
    DROM_GRAPHICS* GraphicAt(int index) const;

    // --- Collisions ---

    // The object's circles carried to the screen: turned by its angle and stretched by its
    // scale about its hot spot. Null when it has no graphic or its graphic has no circles.
    static std::unique_ptr<DROM_COLLISIONCIRCLE> WorldCircles(const DROM_OBJECT* object);
    // Writes the object's unscaled, unrotated sprite rectangle into box and returns true; false
    // with the box cleared when the object has no graphic.
    static bool ObjectBox(const DROM_OBJECT* object, hgeRect& box);
    // The first active object in name order, other than the probe, whose name begins with the
    // prefix and that overlaps the probe: by circles when both have them, else by boxes.
    DROM_OBJECT* HitTest(const DROM_OBJECT* probe, std::string_view prefix) const;
    // The same test over the given objects, in their order: the first one, other than the
    // probe, that is active and overlaps it. Every candidate must be a living object of this
    // scene, or null (passed over). Lets a caller that knows the few objects that can be hit
    // (the stones out) skip the many that cannot.
    DROM_OBJECT* HitTestAmong(const DROM_OBJECT* probe,
                              std::span<DROM_OBJECT* const> candidates) const;

    // --- Drawing ---

    // Draws every visible object back to front with its frame, tint, angle and scale.
    void Draw();

  private:
    // Room for a depth key: 11 digits and a number of at most 11 characters.
    using KeyBuffer = std::array<char, 24>;
    static std::string_view DepthKeyIn(float depth, std::int32_t number, KeyBuffer& buffer);

    static bool PlaceCircles(const DROM_OBJECT& object, DROM_COLLISIONCIRCLE& out);
    // The first candidate that the probe hits; next() hands out the candidates one by one and
    // null after the last.
    template <typename NextCandidate>
    static DROM_OBJECT* FirstHit(const DROM_OBJECT* probe, NextCandidate next);
    // Where a member stands in each list, found by a search on what orders that list: numbers
    // rise in creation order, fall among equal names, and the depth key is unique. Should the
    // entry not be where its order puts it (a depth or a name changed behind the scene's back),
    // the list is walked instead.
    int ObjectPosition(const DROM_OBJECT* object) const;
    int NamePosition(const DROM_OBJECT* object) const;
    int DrawPosition(const DROM_OBJECT* object) const;

    // Every object in creation order, text = its number.
    TStringList objects_{false, true};
    // Text = name; equal names newest first.
    TStringList nameIndex_{true, true};
    // Text = depth key.
    TStringList drawOrder_{true, true};
    // Objects of the last query; not owned, nulled when removed.
    TStringList queryResults_{false, true};
    // Graphics by name, in registration order; ownedGraphics_ owns them.
    TStringList graphics_{false, true};
    std::vector<std::unique_ptr<DROM_GRAPHICS>> ownedGraphics_;
    std::int32_t lastObjectNumber_ = 0;
    std::uint64_t changes_ = 0;
    // Every living object, owned.
    SceneIndex index_;
};
