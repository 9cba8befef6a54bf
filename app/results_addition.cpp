/*
 * Shows a banner of results after a finished race and writes race results into the state dump.
 * OnGameEvent just raises flags; AfterFrame acts on them, checks the tracker's last race and calls
 * Build, which fills the parallel line arrays and starts the framesLeft_ countdown. Render
 * measures those lines when needed and draws them, with both the slide and the fade worked out
 * from that countdown. Start stores the hub that the frame, drawing and dump methods use, so it
 * has to come before them.
 */
#include "app/results_addition.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/game_globals.h"
#include "app/game_hub.h"
#include "core/json_builder.h"
#include "scene/drom_object.h"
#include "stable/bug_registry.h"
#include "stable/race_medal.h"
#include "stable/race_tracker.h"
#include "ui/panel_painter.h"
#include "ui/panel_style.h"

namespace {

// The banner hangs below the header's counter, clear of it.
constexpr float kBannerTop = 30.0f;
// Its resting place ends this far above the start line, clear of the notices there.
constexpr float kRestAboveStart = 72.0f;
// Side of the square kept for the bug beside the heading; place rows draw theirs at 0.6 of it,
// which is 12.
constexpr float kBugBox = 20.0f;
constexpr float kLineGap = 3.0f;

// A negative time stands for no time and is written as null.
void Seconds(JsonBuilder& json, double seconds) {
    if (seconds < 0.0) {
        json.Null();
    } else {
        json.DoubleAllDigits(seconds);
    }
}

void Id(JsonBuilder& json, std::uint32_t id) {
    if (id == 0) {
        json.Null();
    } else {
        json.Integer(id);
    }
}

// 0 means no bug to draw: unknown, dead, or without a body in the scene. Forcing the alpha to 0xFF
// keeps a real tint apart from that, since even a black body gives 0xFF000000.
std::uint32_t TintOf(const BugRegistry& registry, std::uint32_t id) {
    const BugIdentity* bug = registry.Find(id);
    if (bug == nullptr || !bug->alive || !mainScene) {
        return 0;
    }
    const DROM_OBJECT* body = mainScene->Lookup(bug->body);
    return body != nullptr ? (body->tint | 0xFF000000u) : 0;
}

}  // namespace

// assisted_ needs no reset here: it is written together with finished_, and Build runs only after
// that flag was raised.
void ResultsAddition::Start(GameHub& hub) {
    hub_ = &hub;
    hub.AddListener(this);
    linedUp_ = false;
    finished_ = false;
    framesLeft_ = 0;
    lineCount_ = 0;
}

void ResultsAddition::Stop() {
    if (hub_ != nullptr) {
        hub_->RemoveListener(this);
    }
}

void ResultsAddition::OnGameEvent(const GameEvent& event) {
    if (event.kind == GameEventKind::RaceLinedUp) {
        linedUp_ = true;
    } else if (event.kind == GameEventKind::RaceFinished) {
        finished_ = true;
        assisted_ = event.assisted;
    }
}

// The order matters. The countdown runs first, so a banner built now keeps its full time, and the
// line-up is handled before the finish, so when both come in one frame the new banner is not ended
// at once.
void ResultsAddition::AfterFrame() {
    if (framesLeft_ > 0) {
        --framesLeft_;
    }
    const RaceTracker& races = hub_->Races();
    if (linedUp_) {
        linedUp_ = false;
        // Bugs going back to the start line end the banner, except in an endurance series,
        // whose next race lines up the moment one ends.
        if (!races.InSeries()) {
            framesLeft_ = 0;
        }
    }
    if (finished_) {
        finished_ = false;
        const auto& last = races.Last();
        // A stopped race or one without a winner builds nothing and leaves a banner already on
        // screen to run out.
        if (last && !last->stopped && last->winner != 0) {
            Build();
        }
    }
}

void ResultsAddition::Build() {
    const RaceResult& race = *hub_->Races().Last();
    const BugRegistry& stable = hub_->Registry();
    lineCount_ = 0;
    auto add = [&](std::uint32_t tint, bool place, bool record, const char* format,
                   auto... values) {
        // Lines beyond kMaxLines are dropped, so the order of the add calls is also their
        // priority; snprintf cuts a long line to fit kLineLength.
        if (lineCount_ >= kMaxLines) {
            return;
        }
        std::snprintf(lines_[lineCount_], kLineLength, format, values...);
        tints_[lineCount_] = tint;
        isPlace_[lineCount_] = place;
        isRecord_[lineCount_] = record;
        ++lineCount_;
    };
    const BugIdentity* winner = stable.Find(race.winner);
    // With no winner in the registry lineCount_ stays 0, and Render then draws nothing even if
    // frames are left.
    if (winner == nullptr) {
        return;
    }
    add(TintOf(stable, winner->id), false, false, "Winner: %s (gen %d) in %.2f s",
        winner->name.c_str(), static_cast<int>(winner->generation), race.time);
    // Index 0 is the winner, already added, so this gives places 2 and 3, or just 2 in a race of
    // two. A bug missing from the registry is skipped without renumbering the next.
    for (std::size_t place = 1; place < 3 && place < race.order.size(); ++place) {
        if (const BugIdentity* bug = stable.Find(race.order[place])) {
            add(TintOf(stable, bug->id), true, false, "%d. %s", static_cast<int>(place + 1),
                bug->name.c_str());
        }
    }
    // The medal the winning time earns against the fastest its kind allows; an assisted race
    // earns none.
    if (const Medal medal = MedalFor(race.kind, std::llround(race.time * frameRate));
        medal != Medal::None && !assisted_) {
        // MedalFor is given the time in frames, rounded to the nearest because a product such as
        // 1249.9999 has to count as 1250, not 1249.
        add(0u, false, true, "%s medal", MedalTitle(medal));
    }
    if (race.kind == RaceKind::Endurance && race.seriesRace > 0) {
        add(0u, false, false, "Race %d of the series", race.seriesRace);
    }
    if (race.assisted) {
        add(0u, false, false, "%s", "Race assisted: no record, win or podium");
    }
    if (race.newRecord) {
        add(0u, false, true, "%s", "New record!");
    }
    // The new text makes the old size invalid; Render measures again before it draws.
    framesLeft_ = kShowFrames + kFadeFrames;
    measured_ = false;
}

// Full strength until fewer than kFadeFrames remain, then falling evenly to 0: with a quarter of
// them left it returns 0.25.
float ResultsAddition::Fade() const {
    if (framesLeft_ >= kFadeFrames) {
        return 1.0f;
    }
    return static_cast<float>(framesLeft_) / static_cast<float>(kFadeFrames);
}

// Needs height_ from Measure, which is unscaled, hence the factor. With the start line at 500, a
// height of 100 and scale 1, the resting top is 500 - 72 - 100 = 328. With the line at 150 it
// would be -22, so the maximum keeps it at 30 and the banner does not move.
float ResultsAddition::Top(float scale) const {
    const int shown = kShowFrames + kFadeFrames - framesLeft_;
    const float rest = std::max(
        kBannerTop, static_cast<float>(bugWorld.startLineY) - kRestAboveStart - height_ * scale);
    if (shown <= kTopFrames) {
        return kBannerTop;
    }
    if (shown >= kTopFrames + kSlideFrames) {
        return rest;
    }
    // Eased in and out, so it leaves and lands gently.
    const float t = static_cast<float>(shown - kTopFrames) / static_cast<float>(kSlideFrames);
    // The curve is flat at both ends: a quarter of the way in time is about 0.16 of the distance,
    // half is 0.5. The result is rounded to a whole pixel.
    const float eased = t * t * (3.0f - 2.0f * t);
    return std::round(kBannerTop + (rest - kBannerTop) * eased);
}

// Repeats the row layout of Render, so a change to gaps, indents or row heights has to be made in
// both. Returning early leaves measured_ as it was.
void ResultsAddition::Measure() {
    PanelPainter* painter = hub_->Painter();
    if (painter == nullptr || lineCount_ == 0) {
        return;
    }
    const float pad = PanelStyle::kPadding;
    width_ = kBugBox + pad + painter->HeadingWidth(lines_[0]);
    height_ = painter->HeadingHeight();
    for (int i = 1; i < lineCount_; ++i) {
        const float indent = isPlace_[i] ? kBugBox + pad : 0.0f;
        width_ = std::max(width_, indent + painter->TextWidth(lines_[i]));
        height_ += kLineGap + std::max(painter->TextHeight(), isPlace_[i] ? kBugBox * 0.6f : 0.0f);
    }
    width_ += 2.0f * pad;
    height_ += 2.0f * pad;
    measured_ = true;
    // Render compares this with the current scale and measures again when it has changed.
    measuredAt_ = painter->ScalePercent();
}

void ResultsAddition::Render() {
    PanelPainter* painter = hub_->Painter();
    if (painter == nullptr || framesLeft_ <= 0 || lineCount_ == 0) {
        return;
    }
    if (!measured_ || measuredAt_ != painter->ScalePercent()) {
        Measure();
    }
    const float pad = PanelStyle::kPadding;
    const float left = (screenWidth - width_) * 0.5f;
    const float before = painter->Fade();
    painter->SetFade(before * Fade());
    // Has to follow the measuring above, since the resting place depends on height_.
    const float top = Top(painter->Scale());
    // Larger scales grow from the middle of its top edge.
    painter->Anchor(screenWidth * 0.5f, top);
    painter->Panel(left, top, width_, height_);
    float y = top + pad;
    const float x = left + pad;
    const float headingHeight = painter->HeadingHeight();
    // Without a tint no bug is drawn, but the text keeps its indent, here and in the place rows.
    if (tints_[0] != 0) {
        painter->Bug(x + kBugBox * 0.5f, y + headingHeight * 0.5f, tints_[0], kBugBox);
    }
    painter->Heading(x + kBugBox + pad, y, TEXT_LEFT, "%s", lines_[0]);
    y += headingHeight;
    for (int i = 1; i < lineCount_; ++i) {
        y += kLineGap;
        const float rowHeight =
            std::max(painter->TextHeight(), isPlace_[i] ? kBugBox * 0.6f : 0.0f);
        if (isPlace_[i]) {
            if (tints_[i] != 0) {
                painter->Bug(x + kBugBox * 0.5f, y + rowHeight * 0.5f, tints_[i], kBugBox * 0.6f);
            }
            painter->Text(PanelStyle::kBody, x + kBugBox + pad,
                          y + (rowHeight - painter->TextHeight()) * 0.5f, TEXT_LEFT, "%s",
                          lines_[i]);
        } else {
            painter->Text(isRecord_[i] ? PanelStyle::kHighlight : PanelStyle::kBody,
                          left + width_ * 0.5f, y, TEXT_CENTRE, "%s", lines_[i]);
        }
        y += rowHeight;
    }
    // The painter is shared, so the fade found on entry is put back for whatever draws next.
    painter->SetFade(before);
}

void ResultsAddition::Dump(JsonBuilder& json) {
    const RaceTracker& races = hub_->Races();
    json.Key("lastRace");
    if (const auto& race = races.Last()) {
        json.BeginObject();
        json.Key("kind");
        json.String(RaceKindName(race->kind));
        json.Key("startFrame");
        json.Integer(race->startFrame);
        json.Key("endFrame");
        json.Integer(race->endFrame);
        json.Key("time");
        json.DoubleAllDigits(race->time);
        json.Key("stopped");
        json.Bool(race->stopped);
        json.Key("winner");
        Id(json, race->winner);
        json.Key("order");
        json.BeginArray();
        for (const std::uint32_t id : race->order) {
            json.Integer(id);
        }
        json.EndArray();
        json.Key("assisted");
        json.Bool(race->assisted);
        json.EndObject();
    } else {
        json.Null();
    }
    json.Key("records");
    json.BeginObject();
    for (const RaceKind kind : {RaceKind::Plain, RaceKind::Endurance, RaceKind::Stone}) {
        json.Key(RaceKindName(kind));
        const RaceRecord& best = races.Records().Best(kind);
        // The key is already written, so a kind without a record still needs a value: null.
        if (!best.set) {
            json.Null();
            continue;
        }
        json.BeginObject();
        json.Key("time");
        json.DoubleAllDigits(best.time);
        json.Key("id");
        json.Integer(best.id);
        json.Key("name");
        json.String(best.name);
        json.Key("generation");
        json.Integer(best.generation);
        json.EndObject();
    }
    json.EndObject();
    json.Key("banner");
    if (BannerLines() > 0) {
        json.BeginArray();
        for (int i = 0; i < lineCount_; ++i) {
            json.String(lines_[i]);
        }
        json.EndArray();
    } else {
        json.Null();
    }
}

void ResultsAddition::DumpBug(JsonBuilder& json, const DROM_OBJECT& body,
                              const ZBUGDATA& /*record*/) {
    const BugIdentity* bug = hub_->Registry().FindBody(&body);
    // A body the registry does not know gets default results, so the same keys are written for it
    // as for a known bug.
    const BugResults results = bug != nullptr ? bug->results : BugResults{};
    json.Key("races");
    json.Integer(results.races);
    json.Key("wins");
    json.Integer(results.wins);
    json.Key("podiums");
    json.Integer(results.podiums);
    json.Key("bestTime");
    Seconds(json, results.bestTime);
    json.Key("lastPlace");
    if (results.lastPlace > 0) {
        json.Integer(results.lastPlace);
    } else {
        json.Null();
    }
}
