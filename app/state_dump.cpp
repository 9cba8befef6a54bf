/*
 * Builds one JSON object from the game's globals and hands the finished text to OutputFile.
 * StateDumpJson fixes the order of the top-level keys. Each helper above it appends one complete
 * value to the shared JsonBuilder, so the caller must have written the key first and every helper
 * has to close what it opens, on its early returns too. The bugs come from a scene query, each
 * pairing a scene body with the ZBUGDATA record hung on it. The additions receive the builder
 * while an object is still open.
 */
#include "app/state_dump.h"

#include "core/printable_text.h"

#include <cstdio>

#include "app/additions.h"
#include "app/game_globals.h"
#include "app/game_hub.h"
#include "app/game_time.h"
#include "core/json_builder.h"
#include "engine/output_file.h"
#include "world/zbug_data.h"

namespace {

// The object number of a remembered body that is still in the scene, else null.
void ObjectNumber(JsonBuilder& json, const SceneRef& ref) {
    // An empty reference is settled first and gives null without touching mainScene. A negative
    // draw index means the object has left the scene though the reference is still held.
    if (ref && mainScene->DrawIndexOf(ref) >= 0) {
        json.Integer(ref.get()->number);
    } else {
        json.Null();
    }
}

// Takes place, flags and frame from the stone's scene object, but stoneSpeed from the bug's
// record. A stone that is unset or no longer drawn in the main scene gives null rather than stale
// figures.
void Stone(JsonBuilder& json, const ZBUGDATA& record) {
    if (!record.stone || mainScene->DrawIndexOf(record.stone) < 0) {
        json.Null();
        return;
    }
    const DROM_OBJECT& stone = *record.stone.get();
    json.BeginObject();
    json.Key("number");
    json.Integer(stone.number);
    json.Key("x");
    json.FloatAllDigits(stone.x);
    json.Key("y");
    json.FloatAllDigits(stone.y);
    json.Key("visible");
    json.Bool(stone.visible);
    json.Key("active");
    json.Bool(stone.active);
    json.Key("frame");
    json.Integer(stone.frame);
    json.Key("stoneSpeed");
    json.FloatAllDigits(record.stoneSpeed);
    json.EndObject();
}

// Position, frame, scale and tint belong to the scene body; life, stamina, genes and parents to
// the record. Both must describe the same bug, which StateDumpJson ensures by taking the record
// from the body's own userData.
void Bug(JsonBuilder& json, const DROM_OBJECT& body, const ZBUGDATA& record) {
    json.BeginObject();
    json.Key("number");
    json.Integer(body.number);
    json.Key("x");
    json.FloatAllDigits(body.x);
    json.Key("y");
    json.FloatAllDigits(body.y);
    json.Key("generation");
    json.Integer(record.generation);
    json.Key("life");
    json.FloatAllDigits(record.life);
    json.Key("stamina");
    json.FloatAllDigits(record.stamina);
    json.Key("speed");
    json.FloatAllDigits(record.speed);
    json.Key("walkPhase");
    json.FloatAllDigits(record.walkPhase);
    json.Key("frame");
    json.Integer(body.frame);
    json.Key("scale");
    json.FloatAllDigits(body.scale);
    // Eight padded hex digits keep leading zeros, so a tint of 255 reads 0x000000FF. With the
    // prefix and the terminator that fills 11 of the 16 bytes.
    char tint[16];
    std::snprintf(tint, sizeof tint, "0x%08X", static_cast<unsigned>(body.tint));
    json.Key("tint");
    json.String(tint);
    json.Key("genes");
    json.BeginObject();
    // The names come from the genome's own schema, so a gene added there appears in the dump
    // without a change here.
    for (int i = 0; i < record.genome.GeneCount(); ++i) {
        json.Key(record.genome.schema().GeneName(i));
        json.Integer(record.genome.GeneValueAt(i));
    }
    json.EndObject();
    json.Key("parentA");
    ObjectNumber(json, record.parentA);
    json.Key("parentB");
    ObjectNumber(json, record.parentB);
    json.Key("stone");
    Stone(json, record);
    // The bug's object is still open here, so an addition has to write key and value pairs, not a
    // bare value.
    AdditionsDumpBug(json, body, record);
    json.EndObject();
}

void Sample(JsonBuilder& json, const PopulationSample& sample) {
    json.BeginObject();
    json.Key("frame");
    json.DoubleAllDigits(sample.frame);
    json.Key("firstFrame");
    json.Integer(sample.firstFrame);
    json.Key("lastFrame");
    json.Integer(sample.lastFrame);
    json.Key("samplings");
    json.Integer(sample.samplings);
    json.Key("bugs");
    json.DoubleAllDigits(sample.bugs);
    json.Key("maxGeneration");
    json.Integer(sample.maxGeneration);
    json.Key("traits");
    json.BeginObject();
    // One index picks both the column name and the figures, so sample.traits must keep the order
    // of StatTraitAt.
    for (std::size_t t = 0; t < kStatTraitCount; ++t) {
        json.Key(StatTraitAt(t).column);
        json.BeginObject();
        json.Key("mean");
        json.DoubleAllDigits(sample.traits[t].mean);
        json.Key("max");
        json.DoubleAllDigits(sample.traits[t].max);
        json.EndObject();
    }
    json.EndObject();
    json.EndObject();
}

// Of the samples only the newest is written in full, the rest just as a count, while every race
// held in the statistics is listed.
void Stats(JsonBuilder& json) {
    json.BeginObject();
    json.Key("samples");
    json.Integer(static_cast<long long>(populationStats.Samples().size()));
    json.Key("samplings");
    json.Integer(populationStats.Samplings());
    json.Key("last");
    // Last() is asked for only when a sample exists; before the first one the key is still
    // present, with null.
    if (populationStats.Empty()) {
        json.Null();
    } else {
        Sample(json, populationStats.Last());
    }
    json.Key("loadedSamples");
    // An optional count: null when none is set, which stays distinct from a set count of 0.
    if (const auto& loaded = populationStats.LoadedSamples()) {
        json.Integer(static_cast<long long>(*loaded));
    } else {
        json.Null();
    }
    json.Key("racesRun");
    json.Integer(populationStats.RacesRun());
    json.Key("races");
    json.BeginArray();
    for (const RaceTime& race : populationStats.Races()) {
        json.BeginObject();
        json.Key("endFrame");
        json.Integer(race.endFrame);
        json.Key("kind");
        json.String(race.kind);
        json.Key("time");
        json.DoubleAllDigits(race.winningSeconds);
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
}

void Texts(JsonBuilder& json, const std::vector<std::string>& texts) {
    json.BeginArray();
    for (const std::string& text : texts) {
        json.String(text);
    }
    json.EndArray();
}

}  // namespace

std::string StateDumpJson() {
    JsonBuilder json;
    json.BeginObject();
    json.Key("frame");
    // Without an engine the frame is written as 0, so the key is present in either case.
    json.Integer(engine != nullptr ? engine->System_GetFrameCount() : 0);
    json.Key("gameFrames");
    json.Integer(TheHub().GameFrame());
    json.Key("speed");
    json.Integer(timeControl.Speed());
    json.Key("paused");
    json.Bool(timeControl.Paused());
    json.Key("frameClock");
    json.FloatAllDigits(frameClock);
    json.Key("commandReadyAt");
    json.FloatAllDigits(commandReadyAt);
    json.Key("bugCount");
    json.Integer(bugWorld.bugCount);
    json.Key("raceState");
    json.Integer(bugWorld.raceState);
    json.Key("showLabels");
    json.Bool(bugWorld.showLabels != 0);
    json.Key("startLineY");
    json.Integer(bugWorld.startLineY);
    json.Key("finishLineY");
    json.Integer(bugWorld.finishLineY);
    json.Key("logo");
    // Each link is tested before the next one is followed, so the order of these conditions
    // matters. A logo that is unset, out of the scene or without a sprite gives null.
    if (logoObject && mainScene && mainScene->DrawIndexOf(logoObject) >= 0 &&
        logoObject.get()->graphic != nullptr && logoObject.get()->graphic->sprite != nullptr) {
        json.BeginObject();
        json.Key("alpha");
        // The shift keeps the top byte of the first corner's colour, its alpha: 0x80FFFFFF gives
        // 128.
        json.Integer(logoObject.get()->graphic->sprite->GetColor(0) >> 24);
        json.EndObject();
    } else {
        json.Null();
    }
    json.Key("hoverObject");
    ObjectNumber(json, bugWorld.hoverObject);
    json.Key("dragObject");
    ObjectNumber(json, bugWorld.dragObject);
    json.Key("bugs");
    json.BeginArray();
    // Without a scene the count is 0 and the array stays empty. The indices passed to QueryResult
    // belong to this query.
    const int count = mainScene ? mainScene->Query("zbugbug") : 0;
    for (int i = 0; i < count; ++i) {
        const DROM_OBJECT* body = mainScene->QueryResult(i);
        // userData carries no type, so the cast relies on objects found as "zbugbug" holding a
        // ZBUGDATA. Entries without a record are skipped, so the array can be shorter than
        // bugCount, which comes from its own counter.
        if (body != nullptr && body->userData != nullptr) {
            Bug(json, *body, *static_cast<const ZBUGDATA*>(body->userData));
        }
    }
    json.EndArray();
    json.Key("messages");
    Texts(json, shownMessages);
    json.Key("launched");
    Texts(json, launchedCommands);
    json.Key("stats");
    Stats(json);
    AdditionsDump(json);
    json.EndObject();
    json.text += '\n';
    return json.text;
}

// The whole text is built before the write begins. `error` is set only on failure and left as it
// was on success.
bool WriteStateDump(const std::string& path, std::string& error) {
    std::string reason;
    if (!OutputFile::Write(path, StateDumpJson(), reason)) {
        error = "cannot write the dump " + ShownPath(path) + ": " + CutReason(reason);
        return false;
    }
    return true;
}
