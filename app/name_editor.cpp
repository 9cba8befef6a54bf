/*
 * BeforeFrame drives the naming: while idle it waits for a click or the rename key, and while
 * typing it feeds text into field_ and then looks at the editing keys. Begin and End switch the
 * engine's text input together with field_, so typing has to finish through End. Keep writes the
 * new name to both the registry and the lineage book.
 */
#include "app/name_editor.h"

#include <utility>

#include "app/game_globals.h"
#include "app/game_hub.h"
#include "engine/hge.h"
#include "gfx/hge_font.h"
#include "stable/bug_registry.h"
#include "stable/lineage_book.h"
#include "ui/key_table.h"
#include "ui/lineage_view.h"

namespace {

// Names are printed in the heading, body and small fonts: a character must be in each.
bool InFont(const hgeFont* font, unsigned char c) {
    // A font that is not there rules out no character.
    return font == nullptr || font->HasGlyph(c);
}

}  // namespace

void NameEditor::Start(GameHub& hub, HGE* input) {
    hub_ = &hub;
    engine_ = input;
    field_.End();
}

void NameEditor::Stop() {
    End();
}

bool NameEditor::Drawable(char32_t c) const {
    // The fonts are 8-bit and hold the printable ASCII characters.
    if (c < 0x20 || c > 0x7E) {
        return false;
    }
    const auto byte = static_cast<unsigned char>(c);
    const PanelPainter* painter = hub_ != nullptr ? hub_->Painter() : nullptr;
    return InFont(mainFont.get(), byte) && InFont(smallFont.get(), byte) &&
           InFont(painter != nullptr ? painter->BodyFont() : nullptr, byte);
}

void NameEditor::Begin(std::uint32_t id) {
    const BugIdentity* bug = hub_->Registry().Find(id);
    if (bug == nullptr || !bug->alive) {
        return;
    }
    field_.Begin(id, bug->name);
    engine_->Input_StartTextInput();
}

void NameEditor::End() {
    // Asked before field_.End(), which would make the field inactive and leave the engine's text
    // input running.
    if (field_.Active() && engine_ != nullptr) {
        engine_->Input_StopTextInput();
    }
    field_.End();
}

void NameEditor::Keep() {
    BugRegistry& registry = hub_->Registry();
    const BugIdentity* bug = registry.Find(field_.Id());
    const std::string name = field_.Name();
    // An empty or unchanged name ends the typing without a notice.
    if (bug == nullptr || name.empty() || name == bug->name) {
        End();
        return;
    }
    if (registry.NameTaken(name, bug->id)) {
        // Typing goes on: the player picks another.
        hub_->ShowNotice("Another bug is already called " + name);
        return;
    }
    // Copied before the renaming, so the notice can still tell the old name.
    const std::string before = bug->name;
    registry.Rename(bug->id, name);
    // The book holds its own copy of the name, so it is changed as well.
    if (LineageRecord* record = hub_->Lineage().Find(bug->id)) {
        record->name = name;
    }
    End();
    hub_->ShowNotice(before + " is now called " + name);
}

void NameEditor::BeforeFrame(LineageView& view, bool inspectorOpen, std::uint32_t shown) {
    if (engine_ == nullptr || hub_ == nullptr) {
        return;
    }
    // Taken every frame, even when it cannot be used, so a request made while typing does not
    // start a naming later.
    const std::uint32_t asked = std::exchange(view.renameAsked, 0u);
    if (!field_.Active()) {
        if (!inspectorOpen) {
            return;
        }
        if (asked != 0) {
            Begin(asked);
        } else if (shown != 0 && engine_->Input_KeyDown(KeyTable::KeyOf(KeyAction::Rename))) {
            Begin(shown);
        }
        // Feeding the field starts on the next frame, so text arriving with the starting key is
        // not read here.
        return;
    }
    const BugIdentity* bug = hub_->Registry().Find(field_.Id());
    // The bug may die, or the inspector close, in the middle of typing; the name is then dropped.
    if (!inspectorOpen || bug == nullptr || !bug->alive) {
        End();
        return;
    }
    if (const std::string& typed = engine_->Input_GetText(); !typed.empty()) {
        switch (field_.Type(typed, [this](char32_t c) { return Drawable(c); })) {
            case NameField::Typed::Taken:
                break;
            case NameField::Typed::NotDrawable:
                hub_->ShowNotice("Names take only plain letters, digits and signs");
                break;
            case NameField::Typed::TooLong:
                hub_->ShowNotice("A name holds at most 16 characters");
                break;
        }
    }
    if (engine_->Input_TextKeyDown(HGE_KEY_BACKSPACE)) {
        field_.Backspace();
    }
    // Handled after the text, so letters that arrive in the same frame as Enter still belong to
    // the name.
    if (engine_->Input_TextKeyDown(HGE_KEY_ENTER)) {
        Keep();
    } else if (engine_->Input_TextKeyDown(HGE_KEY_ESCAPE)) {
        End();
    }
}
