/*
 * Runs the whole game headless inside a test process and drives it by hand, one engine frame at a
 * time. SetUp moves to the game's folder and points its environment at a scratch folder; Start
 * brings the engine up and teaches the reader its fonts; TearDown ends the game and puts the
 * process back as it was. Input helpers hand events straight to the engine without advancing it,
 * so the game acts on them at the next Step. Drawing is observed through the engine's recorder,
 * whose glyph quads TextReader turns back into text.
 */
#include "tests/app/game_fixture.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>

#include "app/additions.h"
#include "app/game_globals.h"
#include "app/startup.h"
#include "stable/player_profile.h"
#include "stable/player_settings.h"
#include "ui/interface_scale.h"
#include "ui/panel_painter.h"
#include "world/zbug_data.h"

namespace fs = std::filesystem;

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    // The process id keeps test processes running at once apart, and the counter separates folders
    // within one process.
    path_ = fs::temp_directory_path() /
            ("zema_shell_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    // A leftover folder from an earlier process with the same id would otherwise lend its files to
    // this test.
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The error_code overload does not throw on a failed removal, which inside a destructor would
    // end the process.
    fs::remove_all(path_, ignored);
}

TextReader::GlyphKey TextReader::KeyOf(const hgeQuad& quad) {
    // Texture plus two opposite corners of the texture rectangle; screen position and colour stay
    // out, so a glyph is recognised wherever it is printed.
    return {quad.tex, quad.v[0].tx, quad.v[0].ty, quad.v[2].tx, quad.v[2].ty};
}

void TextReader::Learn(hgeFont& font) {
    std::vector<hgeDrawCall> calls;
    engine->Gfx_SetRecorder(&calls);
    // '?' first: characters the font lacks are drawn with its glyph and must read as '?'.
    std::string characters = "?";
    for (int c = ' '; c <= '~'; ++c) {
        characters += static_cast<char>(c);
    }
    for (const char c : characters) {
        calls.clear();
        const char text[2] = {c, '\0'};
        font.Render(-500.0f, -500.0f, TEXT_LEFT, text);
        // Characters that draw nothing, or more than one call, are not learnt and so break a run
        // in Read.
        if (calls.size() == 1 && calls[0].kind == hgeDrawCall::Kind::Quad) {
            // emplace keeps the first entry for a key, which is why the order of the characters
            // matters.
            glyphs_.emplace(KeyOf(calls[0].quad), std::make_pair(&font, c));
        }
    }
    // The recorder points at a local vector, so it must be detached before returning.
    engine->Gfx_SetRecorder(nullptr);
}

std::vector<ScreenText> TextReader::Read(const std::vector<hgeDrawCall>& calls) const {
    std::vector<ScreenText> texts;
    ScreenText current;
    bool open = false;
    auto endRun = [&] {
        if (open) {
            texts.push_back(current);
            open = false;
        }
    };
    for (const hgeDrawCall& call : calls) {
        const auto glyph =
            call.kind == hgeDrawCall::Kind::Quad ? glyphs_.find(KeyOf(call.quad)) : glyphs_.end();
        if (glyph == glyphs_.end()) {
            endRun();
            continue;
        }
        const auto& [font, character] = glyph->second;
        const hgeVertex& topLeft = call.quad.v[0];
        // The window scales with the font: with height 20 and the last glyph ending at x = 100,
        // the next must start between 90 and 120. The slack to the left allows for overlapping
        // glyphs.
        const float height = font->GetHeight();
        // Glyphs of one printed line follow each other closely; a jump starts another text.
        const bool continues = open && current.font == font && current.top == topLeft.y &&
                               current.colour == topLeft.col &&
                               topLeft.x > current.right - height * 0.5f &&
                               topLeft.x < current.right + height;
        if (!continues) {
            endRun();
            current = ScreenText{{}, font, topLeft.x, topLeft.x, topLeft.y, topLeft.col};
            open = true;
        }
        current.text += character;
        current.right = call.quad.v[1].x;
    }
    endRun();
    return texts;
}

void GameTest::SetUp() {
    oldDirectory_ = fs::current_path();
    // The game finds Graphics.paq in the working directory.
    fs::current_path(ZEMA_APP_DIR);
    for (const char* name : {"XDG_STATE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                             "XDG_PICTURES_DIR", "ZEMABUGS_LOG_FILE", "ZEMABUGS_PACK_PASSWORD"}) {
        const char* value = std::getenv(name);
        // An unset variable is kept as an empty optional, distinct from one set to an empty
        // string, so TearDown can unset it again.
        savedEnvironment_[name] =
            value != nullptr ? std::optional<std::string>(value) : std::optional<std::string>();
    }
    setenv("XDG_STATE_HOME", (scratch / "state").c_str(), 1);
    // The player's own settings (the sound's volume and mute) stay out of the tests.
    setenv("XDG_CONFIG_HOME", (scratch / "config").c_str(), 1);
    // The save folder too: a game started here never reads or touches the player's saves.
    setenv("XDG_DATA_HOME", (scratch / "data").c_str(), 1);
    // And its screenshots, unless the player's own user-dirs file names a pictures folder.
    setenv("XDG_PICTURES_DIR", (scratch / "pictures").c_str(), 1);
    unsetenv("ZEMABUGS_LOG_FILE");
    unsetenv("ZEMABUGS_PACK_PASSWORD");
}

void GameTest::TearDown() {
    // The game ends before the environment is restored, so whatever it writes on the way out still
    // lands in the scratch folder.
    if (started) {
        Finish();
    }
    for (const auto& [name, value] : savedEnvironment_) {
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }
    fs::current_path(oldDirectory_);
}

void GameTest::Start(std::uint64_t seed, const std::string& script) {
    options.headless = true;
    options.seeded = true;
    options.seed = seed;
    if (!script.empty()) {
        options.inputPath = (scratch / "input.txt").string();
        // The temporary stream closes at the end of this statement, so the script is fully on disk
        // before StartGame runs.
        std::ofstream(options.inputPath) << script;
    }
    int exitCode = -1;
    started = StartGame(options, exitCode);
    if (!started) {
        // A failed start leaves the engine up for FinishGame to take down.
        FinishGame(GameOptions{}, exitCode);
        // FAIL leaves only this method and the test body runs on, so StartPlay, Step and
        // StepRecorded check `started` themselves.
        FAIL() << "the game did not start; exit code " << exitCode;
    }
    // The reader holds raw font pointers, so each game begins with an empty one instead of keeping
    // glyphs of a finished game's fonts.
    reader = TextReader();
    reader.Learn(*mainFont);
    reader.Learn(*smallFont);
    if (Painter() != nullptr) {
        // The panels' type at every interface scale.
        for (const int percent : InterfaceScale::kPercents) {
            const PanelType& type = Painter()->TypeAt(percent);
            for (hgeFont* font : {type.heading, type.body, type.small}) {
                if (font != nullptr && font != mainFont.get() && font != smallFont.get()) {
                    reader.Learn(*font);
                }
            }
        }
    }
}

void GameTest::KeepInterfaceScale(int percent) {
    // Everything but the scale is saved at its default. The path must match the XDG_CONFIG_HOME
    // given in SetUp.
    PlayerSettings settings;
    settings.interfaceScale = percent;
    std::string error;
    ASSERT_TRUE(PlayerSettingsFile::Save(
        (scratch / "config" / "zemabugs" / "settings.json").string(), settings, error))
        << error;
}

void GameTest::KeepFirstRunHintDone() {
    PlayerProfile profile;
    profile.raced = true;
    profile.goals.insert("breed-child");
    std::string error;
    ASSERT_TRUE(PlayerProfileFile::Save((scratch / "data" / "zemabugs" / "profile.json").string(),
                                        profile, error))
        << error;
}

int GameTest::Finish() {
    if (!started) {
        return -1;
    }
    // Cleared first, so a test may call Finish itself and TearDown will not end the game twice.
    started = false;
    engine->Gfx_SetRecorder(nullptr);
    return FinishGame(options, 0);
}

void GameTest::StartPlay(int count) {
    if (!started) {
        return;
    }
    resetWorld();
    bugWorld.spawnPopulation(count);
}

void GameTest::Step(int frames) {
    for (int i = 0; i < frames && started; ++i) {
        engine->System_StepFrame();
    }
}

std::vector<hgeDrawCall> GameTest::StepRecorded() {
    std::vector<hgeDrawCall> calls;
    if (!started) {
        return calls;
    }
    engine->Gfx_SetRecorder(&calls);
    engine->System_StepFrame();
    engine->Gfx_SetRecorder(nullptr);
    return calls;
}

std::vector<ScreenText> GameTest::StepReadingText() {
    return reader.Read(StepRecorded());
}

void GameTest::Hold(int key) {
    hgeInputEvent event;
    event.type = hgeInputEvent::Type::KeyDown;
    event.key = key;
    engine->Input_ApplyEvent(event);
}

void GameTest::Release(int key) {
    hgeInputEvent event;
    event.type = hgeInputEvent::Type::KeyUp;
    event.key = key;
    engine->Input_ApplyEvent(event);
}

void GameTest::Press(int key) {
    Hold(key);
    Step();
    // No frame follows the release: the game meets the key up in the next Step.
    Release(key);
}

void GameTest::Field(int count) {
    Start();
    StartPlay(count);
    Step();
}

void GameTest::MouseTo(float x, float y) {
    hgeInputEvent event;
    event.type = hgeInputEvent::Type::MouseMove;
    event.x = x;
    event.y = y;
    engine->Input_ApplyEvent(event);
}

void GameTest::PointerLeaves() {
    hgeInputEvent event;
    event.type = hgeInputEvent::Type::PointerLeave;
    engine->Input_ApplyEvent(event);
}

void GameTest::PointerEnters() {
    hgeInputEvent event;
    event.type = hgeInputEvent::Type::PointerEnter;
    engine->Input_ApplyEvent(event);
}

// Null query results are skipped. The pointers are raw, so ask again after frames in which a bug
// may have gone.
std::vector<DROM_OBJECT*> GameTest::Bodies() const {
    std::vector<DROM_OBJECT*> bodies;
    if (!mainScene) {
        return bodies;
    }
    const int count = mainScene->Query("zbugbug");
    for (int i = 0; i < count; ++i) {
        if (DROM_OBJECT* body = mainScene->QueryResult(i); body != nullptr) {
            bodies.push_back(body);
        }
    }
    return bodies;
}

ZBUGDATA& GameTest::RecordOf(const DROM_OBJECT* body) {
    // Unchecked: the body must be a bug whose userData holds its record.
    return *static_cast<ZBUGDATA*>(body->userData);
}

void GameTest::SetGene(DROM_OBJECT* body, std::string_view gene, int value) {
    ZBUGDATA& record = RecordOf(body);
    ZEMA_DATA& genome = record.genome;
    const int index = genome.GeneIndex(gene);
    ASSERT_GE(index, 0) << gene;
    // Genes lie one after another, so a gene starts at the sum of the widths before it: after
    // genes of 3 and 4 bits, the third starts at bit 7.
    int offset = 0;
    for (int i = 0; i < index; ++i) {
        offset += genome.GeneWidth(i);
    }
    for (int bit = 0; bit < genome.GeneWidth(index); ++bit) {
        // Lowest bit first.
        genome.SetBit(offset + bit, ((value >> bit) & 1) != 0);
    }
    // Reading back catches a value too wide for its gene: 31 put into four bits would come back as
    // 15.
    ASSERT_EQ(genome.GeneValue(gene), value) << gene;
    ZBUG::ApplyTraits(body, &record);
}

DROM_OBJECT* GameTest::Breed(DROM_OBJECT* dragged, DROM_OBJECT* target) {
    // Taken before any frame runs, to recognise the child by its parent afterwards.
    const SceneRef targetRef(target);
    MouseTo(dragged->x, dragged->y);
    Step();
    // EXPECT rather than ASSERT, because ASSERT can only be used in functions returning void.
    EXPECT_TRUE(bugWorld.hoverObject == dragged) << "the pointer does not find the bug";
    Hold(HGE_KEY_LBUTTON);
    Step();
    // The target's position is read only now, since it may have moved during the two frames
    // before.
    MouseTo(target->x, target->y);
    Step();
    Release(HGE_KEY_LBUTTON);
    Step();
    for (DROM_OBJECT* body : Bodies()) {
        // The bug dropped on is parentA, not the dragged one. Bodies come newest first, so the
        // latest child of that target is found.
        if (RecordOf(body).parentA == targetRef) {
            return body;
        }
    }
    return nullptr;
}

std::optional<int> GameTest::LogoAlpha() {
    if (!logoObject || mainScene->DrawIndexOf(logoObject) < 0) {
        return std::nullopt;
    }
    // Alpha is the top byte of the colour: 0x80FFFFFF gives 128.
    return static_cast<int>(logoObject.get()->graphic->sprite->GetColor(0) >> 24);
}

std::vector<ScreenText> TextsWhere(const std::vector<ScreenText>& texts, std::string_view wanted) {
    std::vector<ScreenText> found;
    for (const ScreenText& text : texts) {
        if (text.text == wanted) {
            found.push_back(text);
        }
    }
    return found;
}

// The result points into `texts`, so the vector must outlive it; do not pass a temporary and keep
// the pointer.
const ScreenText* FindText(const std::vector<ScreenText>& texts, std::string_view wanted) {
    for (const ScreenText& text : texts) {
        if (text.text == wanted) {
            return &text;
        }
    }
    return nullptr;
}

std::vector<hgeDrawCall> LinesOf(const std::vector<hgeDrawCall>& calls, std::uint32_t colour) {
    std::vector<hgeDrawCall> lines;
    for (const hgeDrawCall& call : calls) {
        if (call.kind == hgeDrawCall::Kind::Line && (colour == 0 || call.color == colour)) {
            lines.push_back(call);
        }
    }
    return lines;
}
