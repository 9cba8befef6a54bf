// GameTest: the whole game, started in this process on the headless engine, stepped frame by
// frame, with its process-wide values read directly. Also a reader that turns the glyph quads
// of a recorded frame back into the texts the fonts printed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "app/game_options.h"
#include "engine/hge.h"

class DROM_OBJECT;
class ZBUGDATA;
class hgeFont;

// A folder of its own under the system's temporary folder, removed with its contents.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

// One line of text as it reached the screen: its glyphs, the top-left corner of its first
// glyph, the right edge of its last, and the colour of its vertices.
struct ScreenText {
    std::string text;
    const hgeFont* font = nullptr;
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    std::uint32_t colour = 0;
};

// Knows which piece of which font texture each character is drawn from, so a recorded frame
// can be read back as text.
class TextReader {
  public:
    void Learn(hgeFont& font);
    // Every run of glyphs of one font, one line, one colour, in drawing order. Any other
    // drawing call ends a run.
    std::vector<ScreenText> Read(const std::vector<hgeDrawCall>& calls) const;

  private:
    using GlyphKey = std::tuple<std::uint32_t, float, float, float, float>;
    static GlyphKey KeyOf(const hgeQuad& quad);
    std::map<GlyphKey, std::pair<const hgeFont*, char>> glyphs_;
};

class GameTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts a seeded headless game at its first frame (the intro). A non-empty script is
    // played as the run's input script, with frames counted from 1.
    void Start(std::uint64_t seed = 1, const std::string& script = {});
    // Ends the game as the process would: files written, content released, engine gone.
    // Returns the exit code.
    int Finish();
    // Keeps an interface scale in the player's settings (in the scratch folder) for the next
    // Start to read.
    void KeepInterfaceScale(int percent);
    // Writes a profile of a player who has bred and raced, so the first-run hint stays away
    // (call before Start).
    void KeepFirstRunHintDone();
    // Skips the intro: a reset world with `count` new bugs and the clock at 0, as after N.
    void StartPlay(int count = 5);
    // A played field of `count` bugs, past the fresh world's first frame (when no command
    // is taken).
    void Field(int count);

    // Runs frames: scripted input, frame function, render function.
    void Step(int frames = 1);
    // Runs one frame and returns every drawing call of its render function.
    std::vector<hgeDrawCall> StepRecorded();
    // Runs one frame and reads back what the fonts printed in it.
    std::vector<ScreenText> StepReadingText();

    void Hold(int key);
    void Release(int key);
    // Holds a key for one frame and lets it go (one press, seen as an edge).
    void Press(int key);
    void MouseTo(float x, float y);
    void PointerLeaves();
    void PointerEnters();

    // The live bug bodies in query order (newest first).
    std::vector<DROM_OBJECT*> Bodies() const;
    static ZBUGDATA& RecordOf(const DROM_OBJECT* body);
    // Puts a gene to a value and applies the traits again (full stamina and life).
    static void SetGene(DROM_OBJECT* body, std::string_view gene, int value);
    // Drags `dragged` with the mouse and drops it on `target`: the child's body, or null.
    DROM_OBJECT* Breed(DROM_OBJECT* dragged, DROM_OBJECT* target);
    // The logo's alpha byte, or nothing when the logo is gone.
    static std::optional<int> LogoAlpha();

    // The options of the running game.
    GameOptions options;
    TempFolder scratch;
    TextReader reader;
    bool started = false;

  private:
    std::filesystem::path oldDirectory_;
    std::map<std::string, std::optional<std::string>> savedEnvironment_;
};

// Texts that satisfy a condition.
std::vector<ScreenText> TextsWhere(const std::vector<ScreenText>& texts, std::string_view wanted);
const ScreenText* FindText(const std::vector<ScreenText>& texts, std::string_view wanted);
// Only the lines of a drawing, with one colour (any colour for 0).
std::vector<hgeDrawCall> LinesOf(const std::vector<hgeDrawCall>& calls, std::uint32_t colour = 0);
