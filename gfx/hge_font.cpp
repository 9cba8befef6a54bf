#include "gfx/hge_font.h"

#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/printable_text.h"
#include "core/relative_path.h"

HGE* hgeFont::hge_ = nullptr;

namespace {

constexpr std::string_view kHeader = "[HGEFONT]";
// Longest description line and longest texture path the format allows.
constexpr std::size_t kMaxLineLength = 255;
constexpr std::size_t kMaxPathLength = 259;

bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}

// White space as the C library's scanf sees it in the "C" locale.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Walks the description line by line: a line ends at the first carriage return or line feed,
// and the whole run of breaks after it is skipped, so only the first line can be empty.
class LineReader {
  public:
    explicit LineReader(std::string_view text) : text_(text) {}

    bool AtEnd() const { return pos_ >= text_.size(); }

    std::string_view Next() {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !IsLineBreak(text_[pos_])) {
            ++pos_;
        }
        const std::string_view line = text_.substr(start, pos_ - start);
        while (pos_ < text_.size() && IsLineBreak(text_[pos_])) {
            ++pos_;
        }
        return line;
    }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// A cursor over one line with the few scanf-like steps the format needs.
class LineScanner {
  public:
    explicit LineScanner(std::string_view line, std::size_t pos = 0) : line_(line), pos_(pos) {}

    bool AtEnd() const { return pos_ >= line_.size(); }
    char Peek() const { return AtEnd() ? '\0' : line_[pos_]; }
    void Skip() {
        if (!AtEnd()) {
            ++pos_;
        }
    }

    void SkipBlanks() {
        while (!AtEnd() && IsBlank(line_[pos_])) {
            ++pos_;
        }
    }
    void SkipSpaces() {
        while (!AtEnd() && line_[pos_] == ' ') {
            ++pos_;
        }
    }

    bool Expect(char c) {
        if (Peek() != c || AtEnd()) {
            return false;
        }
        ++pos_;
        return true;
    }

    // A run of non-blank characters after optional white space; empty when there is none.
    std::string_view Token() {
        SkipBlanks();
        const std::size_t start = pos_;
        while (!AtEnd() && !IsBlank(line_[pos_])) {
            ++pos_;
        }
        return line_.substr(start, pos_ - start);
    }

    // The longest run of hexadecimal digits. Only the low 32 bits of a long run are kept.
    std::uint32_t Hex() {
        std::uint32_t value = 0;
        while (!AtEnd() && HexDigit(line_[pos_]) >= 0) {
            value = value * 16u + static_cast<std::uint32_t>(HexDigit(line_[pos_]));
            ++pos_;
        }
        return value;
    }

    // A signed decimal after optional white space. False when there is no digit or the number
    // does not fit an int.
    bool Decimal(int* out) {
        SkipBlanks();
        bool negative = false;
        if (Peek() == '+' || Peek() == '-') {
            negative = Peek() == '-';
            ++pos_;
        }
        if (AtEnd() || line_[pos_] < '0' || line_[pos_] > '9') {
            return false;
        }
        long long value = 0;
        bool tooLarge = false;
        while (!AtEnd() && line_[pos_] >= '0' && line_[pos_] <= '9') {
            if (!tooLarge) {
                value = value * 10 + (line_[pos_] - '0');
                tooLarge = value > static_cast<long long>(INT_MAX) + 1;
            }
            ++pos_;
        }
        if (negative) {
            value = -value;
        }
        if (tooLarge || value > INT_MAX || value < INT_MIN) {
            return false;
        }
        *out = static_cast<int>(value);
        return true;
    }

  private:
    std::string_view line_;
    std::size_t pos_;
};

}  // namespace

hgeFont::hgeFont(const char* filename) {
    hge_ = hgeCreate(HGE_VERSION);
    if (hge_ == nullptr || filename == nullptr) {
        return;
    }
    std::uint32_t size = 0;
    void* data = hge_->Resource_Load(filename, &size);
    if (data == nullptr) {
        return;
    }
    // Our own copy; a zero byte inside the file ends the text.
    const char* bytes = static_cast<const char*>(data);
    const void* zero = std::memchr(bytes, '\0', size);
    const std::size_t length =
        zero == nullptr ? size : static_cast<std::size_t>(static_cast<const char*>(zero) - bytes);
    const std::string text(bytes, length);
    hge_->Resource_Free(data);
    ReadDescription(filename, text);
}

hgeFont::~hgeFont() {
    for (std::unique_ptr<hgeSprite>& letter : letters_) {
        letter.reset();
    }
    if (hge_ != nullptr) {
        for (const auto& [key, loaded] : loadedTextures_) {
            hge_->Texture_Free(loaded);
        }
        hge_->Release();
    }
}

void hgeFont::ReadDescription(const char* filename, std::string_view text) {
    LineReader reader(text);
    if (reader.Next() != kHeader) {
        hge_->System_Log("Font %s has incorrect format.", filename);
        return;
    }
    while (!reader.AtEnd()) {
        const std::string_view line = reader.Next();
        if (line.size() > kMaxLineLength) {
            continue;
        }
        if (line.starts_with("Bitmap")) {
            if (!ReadBitmapLine(filename, line)) {
                return;
            }
        } else if (line.starts_with("Char")) {
            ReadCharLine(line);
        }
    }
}

bool hgeFont::ReadBitmapLine(std::string_view filename, std::string_view line) {
    LineScanner scan(line, std::string_view("Bitmap").size());
    scan.SkipBlanks();
    if (!scan.Expect('=')) {
        return true;
    }
    const std::string_view name = scan.Token();
    if (name.empty()) {
        return true;
    }

    // The texture lives in the description's folder. Backslashes win: a slash only separates
    // folders when the name has no backslash at all.
    std::size_t cut = filename.rfind('\\');
    if (cut == std::string_view::npos) {
        cut = filename.rfind('/');
    }
    const std::string_view folder =
        cut == std::string_view::npos ? std::string_view() : filename.substr(0, cut + 1);
    if (folder.size() + name.size() > kMaxPathLength) {
        return true;
    }
    std::string path;
    path.reserve(folder.size() + name.size());
    path.append(folder).append(name);

    // A texture is only of use to the glyphs after its line: one that no glyph took is let go
    // before the next is chosen, and a name read before is not loaded twice. Together they
    // keep a description of many Bitmap lines to one texture per glyph at most.
    // The name as the pack indexes it; a ".." part would leave the font's folder, so such a
    // name gives no key.
    const std::string key = NormalRelativePath(name).value_or(std::string());
    HTEXTURE known = 0;
    for (const auto& [loadedKey, loaded] : loadedTextures_) {
        if (loadedKey == key) {
            known = loaded;
        }
    }
    if (known != 0 && known == texture_) {
        return true;
    }
    ReleaseUnusedTexture();
    if (known != 0) {
        texture_ = known;
        return true;
    }
    texture_ = key.empty() ? 0 : hge_->Texture_Load(path.c_str(), 0, false);
    if (texture_ == 0) {
        hge_->System_Log("Font %s: cannot load its texture %s.",
                         PrintableText(filename, kMaxPathLength).c_str(),
                         PrintableText(name, kMaxPathLength).c_str());
        return false;
    }
    loadedTextures_.emplace_back(key, texture_);
    return true;
}

void hgeFont::ReleaseUnusedTexture() {
    if (texture_ == 0) {
        return;
    }
    for (const std::unique_ptr<hgeSprite>& letter : letters_) {
        if (letter && letter->GetTexture() == texture_) {
            return;
        }
    }
    for (auto it = loadedTextures_.begin(); it != loadedTextures_.end(); ++it) {
        if (it->second == texture_) {
            hge_->Texture_Free(texture_);
            loadedTextures_.erase(it);
            break;
        }
    }
    texture_ = 0;
}

void hgeFont::ReadCharLine(std::string_view line) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return;
    }
    LineScanner scan(line, equals + 1);
    scan.SkipSpaces();

    int code = 0;
    if (!scan.AtEnd() && scan.Peek() == '"') {
        scan.Skip();
        if (scan.AtEnd()) {
            return;
        }
        code = static_cast<unsigned char>(scan.Peek());
        scan.Skip();
        scan.Skip();  // the closing quote, whatever byte stands there
    } else {
        // Read as a signed 32-bit number, so only 0..255 name a byte.
        code = static_cast<std::int32_t>(scan.Hex());
        if (code < 0 || code >= kGlyphCount) {
            return;
        }
    }

    int numbers[6] = {};
    for (int& number : numbers) {
        scan.SkipBlanks();
        if (!scan.Expect(',') || !scan.Decimal(&number)) {
            return;
        }
    }
    const auto [x, y, w, h, pre, post] = numbers;

    letters_[code] =
        std::make_unique<hgeSprite>(texture_, static_cast<float>(x), static_cast<float>(y),
                                    static_cast<float>(w), static_cast<float>(h));
    pre_[code] = static_cast<float>(pre);
    post_[code] = static_cast<float>(post);
    if (static_cast<float>(h) > height_) {
        height_ = static_cast<float>(h);
    }
}

int hgeFont::GlyphFor(unsigned char b) const {
    if (letters_[b]) {
        return b;
    }
    constexpr int kQuestionMark = '?';
    if (letters_[kQuestionMark]) {
        return kQuestionMark;
    }
    return -1;
}

float hgeFont::GetStringWidth(const char* text) const {
    if (text == nullptr) {
        return 0.0f;
    }
    float width = 0.0f;
    for (const char* p = text; *p != '\0' && *p != '\n'; ++p) {
        const int g = GlyphFor(static_cast<unsigned char>(*p));
        if (g >= 0) {
            width += letters_[g]->GetWidth() + pre_[g] + post_[g] + tracking_;
        }
    }
    return width * scale_;
}

void hgeFont::Render(float x, float y, int align, const char* text) {
    if (text == nullptr) {
        return;
    }
    align &= 3;
    auto lineStart = [this, x, align](const char* line) {
        if (align == TEXT_RIGHT) {
            return x - GetStringWidth(line);
        }
        if (align == TEXT_CENTRE) {
            return x - std::trunc(GetStringWidth(line) * 0.5f);
        }
        return x;
    };

    float px = lineStart(text);
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '\n') {
            y += std::trunc(height_ * scale_ * spacing_);
            px = lineStart(p + 1);
            continue;
        }
        const int g = GlyphFor(static_cast<unsigned char>(*p));
        if (g < 0) {
            continue;
        }
        px += pre_[g] * scale_;
        // Glyphs take the font's colour when they are drawn, so a change of colour costs
        // nothing for the glyphs that are not printed in it.
        hgeSprite& letter = *letters_[g];
        if (letter.GetColor(0) != colour_ || letter.GetColor(2) != colour_) {
            letter.SetColor(colour_);
        }
        letter.Render(px, y, rotation_, scale_, 0.0f);
        px += (letters_[g]->GetWidth() + post_[g] + tracking_) * scale_;
    }
}

void hgeFont::Printf(float x, float y, int align, const char* format, ...) {
    if (format == nullptr) {
        return;
    }
    va_list args;
    va_start(args, format);
    // vsnprintf always leaves a terminated text, cut to the buffer if it is longer.
    const int written = std::vsnprintf(buffer_, sizeof buffer_, format, args);
    va_end(args);
    if (written < 0) {
        buffer_[0] = '\0';
    }
    Render(x, y, align, buffer_);
}

void hgeFont::SetColor(std::uint32_t col) {
    colour_ = col;
}
