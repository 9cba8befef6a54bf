#include "app/state_dump.h"

#include <cstdio>

#include "app/additions.h"
#include "app/game_globals.h"
#include "app/json_writer.h"
#include "engine/output_file.h"
#include "world/zbug_data.h"

namespace {

// The object number of a remembered body that is still in the scene, else null.
void ObjectNumber(JsonWriter& json, const SceneRef& ref) {
    if (ref && mainScene->DrawIndexOf(ref) >= 0) {
        json.Integer(ref.get()->number);
    } else {
        json.Null();
    }
}

void Stone(JsonWriter& json, const ZBUGDATA& record) {
    if (!record.stone || mainScene->DrawIndexOf(record.stone) < 0) {
        json.Null();
        return;
    }
    const DROM_OBJECT& stone = *record.stone.get();
    json.Begin('{');
    json.Key("number");
    json.Integer(stone.number);
    json.Key("x");
    json.Float(stone.x);
    json.Key("y");
    json.Float(stone.y);
    json.Key("visible");
    json.Bool(stone.visible);
    json.Key("active");
    json.Bool(stone.active);
    json.Key("frame");
    json.Integer(stone.frame);
    json.Key("stoneSpeed");
    json.Float(record.stoneSpeed);
    json.End('}');
}

void Bug(JsonWriter& json, const DROM_OBJECT& body, const ZBUGDATA& record) {
    json.Begin('{');
    json.Key("number");
    json.Integer(body.number);
    json.Key("x");
    json.Float(body.x);
    json.Key("y");
    json.Float(body.y);
    json.Key("generation");
    json.Integer(record.generation);
    json.Key("life");
    json.Float(record.life);
    json.Key("stamina");
    json.Float(record.stamina);
    json.Key("speed");
    json.Float(record.speed);
    json.Key("walkPhase");
    json.Float(record.walkPhase);
    json.Key("frame");
    json.Integer(body.frame);
    json.Key("scale");
    json.Float(body.scale);
    char tint[16];
    std::snprintf(tint, sizeof tint, "0x%08X", static_cast<unsigned>(body.tint));
    json.Key("tint");
    json.String(tint);
    json.Key("genes");
    json.Begin('{');
    for (int i = 0; i < record.genome.GeneCount(); ++i) {
        json.Key(record.genome.schema().GeneName(i));
        json.Integer(record.genome.GeneValueAt(i));
    }
    json.End('}');
    json.Key("parentA");
    ObjectNumber(json, record.parentA);
    json.Key("parentB");
    ObjectNumber(json, record.parentB);
    json.Key("stone");
    Stone(json, record);
    AdditionsDumpBug(json, body, record);
    json.End('}');
}

void Texts(JsonWriter& json, const std::vector<std::string>& texts) {
    json.Begin('[');
    for (const std::string& text : texts) {
        json.String(text);
    }
    json.End(']');
}

}  // namespace

std::string StateDumpJson() {
    JsonWriter json;
    json.Begin('{');
    json.Key("frame");
    json.Integer(engine != nullptr ? engine->System_GetFrameCount() : 0);
    json.Key("frameClock");
    json.Float(frameClock);
    json.Key("commandReadyAt");
    json.Float(commandReadyAt);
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
    if (logoObject && mainScene && mainScene->DrawIndexOf(logoObject) >= 0 &&
        logoObject.get()->graphic != nullptr && logoObject.get()->graphic->sprite != nullptr) {
        json.Begin('{');
        json.Key("alpha");
        json.Integer(logoObject.get()->graphic->sprite->GetColor(0) >> 24);
        json.End('}');
    } else {
        json.Null();
    }
    json.Key("hoverObject");
    ObjectNumber(json, bugWorld.hoverObject);
    json.Key("dragObject");
    ObjectNumber(json, bugWorld.dragObject);
    json.Key("bugs");
    json.Begin('[');
    const int count = mainScene ? mainScene->Query("zbugbug") : 0;
    for (int i = 0; i < count; ++i) {
        const DROM_OBJECT* body = mainScene->QueryResult(i);
        if (body != nullptr && body->userData != nullptr) {
            Bug(json, *body, *static_cast<const ZBUGDATA*>(body->userData));
        }
    }
    json.End(']');
    json.Key("messages");
    Texts(json, shownMessages);
    json.Key("launched");
    Texts(json, launchedCommands);
    AdditionsDump(json);
    json.End('}');
    json.text += '\n';
    return json.text;
}

bool WriteStateDump(const std::string& path, std::string& error) {
    std::string reason;
    if (!OutputFile::Write(path, StateDumpJson(), reason)) {
        error = "cannot write the dump " + path + ": " + reason;
        return false;
    }
    return true;
}
