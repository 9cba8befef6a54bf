/*
 * Turns a bug's id into its living body and the hovered body back into an id, both through the
 * registry, giving null or 0 while a needed pointer is unset.
 */
#include "ui/lineage_view.h"

#include "scene/drom.h"
#include "stable/bug_registry.h"
#include "world/zbug.h"

DROM_OBJECT* LineageView::BodyOf(std::uint32_t id) const {
    if (id == 0 || registry == nullptr || scene == nullptr) {
        return nullptr;
    }
    return registry->BodyOf(id, *scene);
}

std::uint32_t LineageView::HoveredId() const {
    if (world == nullptr || scene == nullptr || registry == nullptr) {
        return 0;
    }
    return registry->IdOf(scene->Lookup(world->hoverObject));
}
