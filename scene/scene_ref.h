// SceneRef: a remembered scene object (the hovered or dragged bug, a child's parents, the
// logo) that can never be mistaken for a different object made later.
//
// A scene destroys an object as soon as it is removed, and the next object the scene makes may
// well be built at the same address. A plain pointer would then still be "in the scene" and
// would quietly point at a stranger: a child would circle the wrong bug as its parent, a drag
// would jump to a newborn. SceneRef keeps the object's serial next to its address; serials are
// never handed out twice, so DROM::DrawIndexOf(const SceneRef&) answers -1 unless the object at
// that address is still the very object that was remembered.
#pragma once

#include <cstdint>

#include "scene/drom_object.h"

class SceneRef {
  public:
    SceneRef() = default;
    // Remembers a live object (or nothing, for null). Implicit, so that a found object can be
    // assigned straight to a remembered one.
    SceneRef(DROM_OBJECT* object)  // NOLINT(google-explicit-constructor)
        : object_(object), serial_(object != nullptr ? object->serial : 0) {}

    // The remembered address. Only dereference it after the scene's DrawIndexOf of this
    // reference gave 0 or more.
    DROM_OBJECT* get() const { return object_; }
    std::uint64_t serial() const { return serial_; }

    // True while something is remembered, whether or not it still exists.
    explicit operator bool() const { return object_ != nullptr; }

    void Reset() {
        object_ = nullptr;
        serial_ = 0;
    }

    // The same object: same address and same serial. Two empty references are equal.
    bool operator==(const SceneRef& other) const = default;
    // True when this remembers exactly that object. The object must be live (or null): a live
    // object that took over a forgotten object's address compares unequal.
    bool operator==(const DROM_OBJECT* object) const {
        if (object == nullptr) {
            return object_ == nullptr;
        }
        return object_ == object && serial_ == object->serial;
    }

  private:
    DROM_OBJECT* object_ = nullptr;
    std::uint64_t serial_ = 0;
};
