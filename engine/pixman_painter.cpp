#include "engine/pixman_painter.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/nearest_whole.h"
#include "engine/quad_blit.h"
#include "engine/quad_mapping.h"

namespace {

std::uint32_t Premultiply(std::uint32_t argb) {
    const std::uint32_t a = argb >> 24;
    const auto scale = [a](std::uint32_t c) { return (c * a + 127u) / 255u; };
    return (a << 24) | (scale((argb >> 16) & 0xFFu) << 16) | (scale((argb >> 8) & 0xFFu) << 8) |
           scale(argb & 0xFFu);
}

// Sets `count` pixels to one value, four at a time where the processor can.
void FillPixels(std::uint32_t* pixels, std::size_t count, std::uint32_t value) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i four = _mm_set1_epi32(static_cast<int>(value));
    for (; i + 4 <= count; i += 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), four);
    }
#endif
    for (; i < count; ++i) {
        pixels[i] = value;
    }
}

// A line's colour blended over `count` pixels as SDL blends its lines: each channel of the
// pixel times 255 less the colour's alpha over 255, cut to a whole step, plus the colour's
// channel times its alpha over 255 likewise (the alpha channel plus the alpha itself).
void BlendPixels(std::uint32_t* pixels, std::size_t count, std::uint32_t argb) {
    const std::uint32_t a = argb >> 24;
    const std::uint32_t keep = 255u - a;
    const std::uint32_t r = ((argb >> 16) & 0xFFu) * a / 255u;
    const std::uint32_t g = ((argb >> 8) & 0xFFu) * a / 255u;
    const std::uint32_t b = (argb & 0xFFu) * a / 255u;
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen-bit lanes: x / 255 is (x + 1 + x / 256) / 256 for every product of two bytes.
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi16(1);
    const __m128i keeps = _mm_set1_epi16(static_cast<short>(keep));
    const auto lane = [](std::uint32_t v) { return static_cast<short>(v); };
    const __m128i colour =
        _mm_setr_epi16(lane(b), lane(g), lane(r), lane(a), lane(b), lane(g), lane(r), lane(a));
    const auto blend = [&](__m128i d) {
        const __m128i x = _mm_mullo_epi16(d, keeps);
        const __m128i q =
            _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
        return _mm_add_epi16(q, colour);
    };
    for (; i + 4 <= count; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i));
        const __m128i low = blend(_mm_unpacklo_epi8(d, zero));
        const __m128i high = blend(_mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), _mm_packus_epi16(low, high));
    }
#endif
    for (; i < count; ++i) {
        const std::uint32_t d = pixels[i];
        pixels[i] = ((a + (d >> 24) * keep / 255u) << 24) |
                    ((r + ((d >> 16) & 0xFFu) * keep / 255u) << 16) |
                    ((g + ((d >> 8) & 0xFFu) * keep / 255u) << 8) | (b + (d & 0xFFu) * keep / 255u);
    }
}

// The texels of a bits image of pixman's.
QuadBlit::Texels TexelsOf(pixman_image_t* image) {
    QuadBlit::Texels texels;
    texels.bits = pixman_image_get_data(image);
    texels.stride = pixman_image_get_stride(image) / static_cast<int>(sizeof(std::uint32_t));
    texels.width = pixman_image_get_width(image);
    texels.height = pixman_image_get_height(image);
    return texels;
}

pixman_fixed_t Fixed(double v) {
    return static_cast<pixman_fixed_t>(NearestWhole(v * 65536.0));
}

// A one-pixel image repeated everywhere: a solid colour that can be changed in place.
PixmanImagePtr OnePixel(std::uint32_t* pixel, bool componentAlpha) {
    PixmanImagePtr image(pixman_image_create_bits(PIXMAN_a8r8g8b8, 1, 1, pixel, 4));
    if (image) {
        pixman_image_set_repeat(image.get(), PIXMAN_REPEAT_NORMAL);
        pixman_image_set_component_alpha(image.get(), componentAlpha ? 1 : 0);
    }
    return image;
}

// Bit 1 of the blend mode chooses alpha blending over adding.
pixman_op_t OpFor(int blend) {
    return (blend & 2) != 0 ? PIXMAN_OP_OVER : PIXMAN_OP_ADD;
}

}  // namespace

PixmanPainter::PixmanPainter(int width, int height, const TextureTable& textures)
    : width_(width), height_(height), textures_(textures) {
    if (width <= 0 || height <= 0) {
        return;
    }
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    pixels_.assign(count, 0);
    bits_ = pixels_.data();
    stride_ = width;
    frame_.reset(
        pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, pixels_.data(), width * 4));
    tintMask_ = OnePixel(&tintPixel_, true);
    alphaMask_ = OnePixel(&alphaPixel_, false);
    solid_ = OnePixel(&solidPixel_, false);
    if (!tintMask_ || !alphaMask_ || !solid_) {
        frame_.reset();
    }
}

PixmanPainter::~PixmanPainter() {
    // SDL's textures belong to its renderer and must go before it.
    fallback_.reset();
    fallbackRenderer_.reset();
}

void PixmanPainter::SetFilter(bool linear) {
    linear_ = linear;
    if (fallback_) {
        fallback_->SetFilter(linear);
    }
}

void PixmanPainter::Clear(std::uint32_t argb) {
    clearColour_ = argb;
    // A frame starts with a clear: its quads are compared with the last frame's from the first.
    memo_.Rewind();
    if (!frame_) {
        return;
    }
    Settle();
    // Stored as given: a clear colour with alpha 0 keeps its colour, as SDL's frame does.
    if (stride_ == width_) {
        FillPixels(bits_, static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
                   argb);
        return;
    }
    for (int y = 0; y < height_; ++y) {
        FillPixels(bits_ + static_cast<std::size_t>(y) * stride_, static_cast<std::size_t>(width_),
                   argb);
    }
}

void PixmanPainter::Quad(const hgeQuad& quad) {
    if (!frame_) {
        return;
    }
    const std::uint32_t colour = quad.v[0].col;
    const bool oneColour =
        quad.v[1].col == colour && quad.v[2].col == colour && quad.v[3].col == colour;
    if (quad.tex == 0) {
        // An untextured quad: a plain rectangle fills directly, anything else goes to SDL.
        const hgeVertex* v = quad.v;
        const bool rectangle = v[0].y == v[1].y && v[2].y == v[3].y && v[0].x == v[3].x &&
                               v[1].x == v[2].x && std::isfinite(v[0].x) && std::isfinite(v[0].y) &&
                               std::isfinite(v[2].x) && std::isfinite(v[2].y);
        if (oneColour && rectangle) {
            // Pixels whose centres lie inside, clipped to the frame.
            const auto edge = [](float a, int limit) {
                const double e = std::ceil(static_cast<double>(a) - 0.5);
                return static_cast<int>(std::clamp(e, 0.0, static_cast<double>(limit)));
            };
            FillRect(edge(std::min(v[0].x, v[1].x), width_),
                     edge(std::min(v[0].y, v[3].y), height_),
                     edge(std::max(v[0].x, v[1].x), width_),
                     edge(std::max(v[0].y, v[3].y), height_), colour, quad.blend);
        } else if (SdlPainter* fallback = Fallback()) {
            fallback->Quad(quad);
            fallbackPending_ = true;
        }
        return;
    }
    QuadMapping map;
    pixman_image_t* source = nullptr;
    if (const QuadMemo::Result* known = oneColour ? memo_.Next(quad) : nullptr) {
        // Drawn just like this before: the same pixels and texels as then.
        map = known->map;
        source = known->source;
    } else {
        Texture* texture = TextureFor(quad.tex);
        if (texture == nullptr) {
            return;  // a freed or foreign handle: nothing sensible to show
        }
        const QuadMapping::Shape shape =
            QuadMapping::Map(quad, texture->width, texture->height, width_, height_, map);
        if (shape == QuadMapping::Shape::Empty) {
            return;
        }
        if (shape == QuadMapping::Shape::General || !oneColour) {
            if (SdlPainter* fallback = Fallback()) {
                fallback->Quad(quad);
                fallbackPending_ = true;
            }
            return;
        }
        // A quad blended here takes its tint as it goes, from the texture's own texels.
        source = BlendsHere(quad, map)
                     ? View(*texture, map.texX, map.texY, map.texWidth, map.texHeight)
                     : Source(*texture, map, colour);
        if (source == nullptr) {
            return;
        }
        memo_.Keep(QuadMemo::Result{map, source});
    }
    Settle();
    const int w = map.right - map.left;
    const int h = map.bottom - map.top;
    const pixman_op_t op = OpFor(quad.blend);
    pixman_image_t* mask = nullptr;
    if ((colour >> 24) != 0xFFu) {
        // The tint's alpha, as a mask over the (tinted) texels.
        alphaPixel_ = colour & 0xFF000000u;
        mask = alphaMask_.get();
    }
    // Upright sprites and glyphs blended over the frame, the most of any frame, are put down
    // by pixman's own arithmetic without its set-up for each call, tinted as they go. Their
    // source is the untinted view of this painter's a8r8g8b8 texels.
    const bool ownBlend = BlendsHere(quad, map);
    const std::uint32_t tint = colour & 0x00FFFFFFu;
    if (map.upright && map.unscaled && map.a > 0.0 && map.e > 0.0) {
        // Texels one to a pixel: a plain copy from an offset, pixman's fastest path. The
        // texel under a pixel centre is the one the nudged map below would pick.
        const auto offset = [](double c) {
            return static_cast<int>(std::floor(0.5 + c + 1.0 / 65536.0));
        };
        if (ownBlend) {
            const QuadBlit::Walk walk{std::int64_t{offset(map.c)} * pixman_fixed_1, pixman_fixed_1,
                                      std::int64_t{offset(map.f)} * pixman_fixed_1, pixman_fixed_1};
            QuadBlit::Over(TexelsOf(source), QuadBlit::Pixels{bits_, stride_}, map.left, map.top, w,
                           h, walk, tint);
            return;
        }
        pixman_image_set_transform(source, nullptr);
        pixman_image_composite32(op, source, mask, frame_.get(), offset(map.c), offset(map.f), 0, 0,
                                 map.left, map.top, w, h);
        return;
    }
    // The map is taken at pixel centres; a centre exactly on the left or top edge belongs to
    // the quad and one on the right or bottom edge does not, so the nudge goes forwards.
    pixman_transform_t transform = {{{Fixed(map.a), Fixed(map.b), Fixed(map.c) + pixman_fixed_e},
                                     {Fixed(map.d), Fixed(map.e), Fixed(map.f) + pixman_fixed_e},
                                     {0, 0, pixman_fixed_1}}};
    if (ownBlend) {
        // pixman's nearest texel: the map at the first pixel's centre, less the smallest step
        // so that a centre on a texel edge takes the texel before, then one step a pixel.
        pixman_vector_t first = {{pixman_fixed_1 / 2, pixman_fixed_1 / 2, pixman_fixed_1}};
        if (pixman_transform_point_3d(&transform, &first)) {
            const QuadBlit::Walk walk{
                std::int64_t{first.vector[0]} - pixman_fixed_e, transform.matrix[0][0],
                std::int64_t{first.vector[1]} - pixman_fixed_e, transform.matrix[1][1]};
            QuadBlit::Over(TexelsOf(source), QuadBlit::Pixels{bits_, stride_}, map.left, map.top, w,
                           h, walk, tint);
            return;
        }
        // Out of pixman's reach as well: pixman is given the tinted texels and decides.
        Texture* texture = TextureFor(quad.tex);
        source = texture != nullptr ? Source(*texture, map, colour) : nullptr;
        if (source == nullptr) {
            return;
        }
    }
    pixman_image_set_transform(source, &transform);
    pixman_image_composite32(op, source, mask, frame_.get(), 0, 0, 0, 0, map.left, map.top, w, h);
}

bool PixmanPainter::BlendsHere(const hgeQuad& quad, const QuadMapping& map) {
    // Opaque tint, blended over, not turned: QuadBlit's case.
    return (quad.v[0].col >> 24) == 0xFFu && OpFor(quad.blend) == PIXMAN_OP_OVER && map.upright &&
           Fixed(map.b) == 0 && Fixed(map.d) == 0;
}

pixman_image_t* PixmanPainter::Source(Texture& texture, const QuadMapping& map,
                                      std::uint32_t colour) {
    pixman_image_t* view = View(texture, map.texX, map.texY, map.texWidth, map.texHeight);
    if (view == nullptr || (colour & 0x00FFFFFFu) == 0x00FFFFFFu) {
        return view;
    }
    // A coloured tint: its texels are made once per colour and kept, as each bug keeps its
    // colour and text comes in a few. Channel by channel the texel takes the tint; its alpha
    // takes the tint's alpha, so the colour never decides how much of the frame shows through.
    const TintKey key{map.texX, map.texY, map.texWidth, map.texHeight, colour & 0x00FFFFFFu};
    if (const auto it = texture.tinted.find(key); it != texture.tinted.end()) {
        return it->second.image.get();
    }
    const std::size_t count =
        static_cast<std::size_t>(map.texWidth) * static_cast<std::size_t>(map.texHeight);
    if (tintedTexels_ + count > kTintedTexelBudget) {
        // Many colours over many frames: start again rather than grow without end.
        memo_.Clear();
        for (auto& [handle, kept] : converted_) {
            kept->tinted.clear();
        }
        tintedTexels_ = 0;
    }
    Tinted tinted;
    tinted.bits.assign(count, 0);
    tinted.image.reset(pixman_image_create_bits(PIXMAN_a8r8g8b8, map.texWidth, map.texHeight,
                                                tinted.bits.data(), map.texWidth * 4));
    if (!tinted.image) {
        return nullptr;
    }
    pixman_image_set_transform(view, nullptr);
    tintPixel_ = Premultiply(colour | 0xFF000000u);
    pixman_image_composite32(PIXMAN_OP_SRC, view, tintMask_.get(), tinted.image.get(), 0, 0, 0, 0,
                             0, 0, map.texWidth, map.texHeight);
    pixman_image_set_filter(tinted.image.get(), PIXMAN_FILTER_NEAREST, nullptr, 0);
    tintedTexels_ += count;
    pixman_image_t* raw = tinted.image.get();
    texture.tinted.emplace(key, std::move(tinted));
    return raw;
}

void PixmanPainter::Line(float x1, float y1, float x2, float y2, std::uint32_t argb) {
    if (!frame_) {
        return;
    }
    const auto usable = [](float v) { return std::isfinite(v) && std::fabs(v) <= 1.0e6f; };
    if (!usable(x1) || !usable(y1) || !usable(x2) || !usable(y2)) {
        return;
    }
    // Lines land on whole pixels, their ends cut towards zero, both ends drawn: level and
    // upright ones (bars, rules) are drawn here; slanted ones by SDL's line algorithm.
    const int ax = static_cast<int>(x1);
    const int ay = static_cast<int>(y1);
    const int bx = static_cast<int>(x2);
    const int by = static_cast<int>(y2);
    if (ax == bx && ay == by) {
        return;  // SDL draws no blended line that has shrunk to a point
    }
    if (ay != by && ax != bx) {
        if (SdlPainter* fallback = Fallback()) {
            fallback->Line(x1, y1, x2, y2, argb);
            fallbackPending_ = true;
        }
        return;
    }
    const int left = std::max(std::min(ax, bx), 0);
    const int right = std::min(std::max(ax, bx), width_ - 1);
    const int top = std::max(std::min(ay, by), 0);
    const int bottom = std::min(std::max(ay, by), height_ - 1);
    if (left > right || top > bottom) {
        return;
    }
    Settle();
    // Blended as SDL blends its lines, each product cut to a whole step, so both painters
    // give the same pixels.
    const std::uint32_t a = argb >> 24;
    if (a == 0u) {
        return;  // blends to what is there already
    }
    const auto count = static_cast<std::size_t>(right - left + 1);
    for (int y = top; y <= bottom; ++y) {
        std::uint32_t* row = bits_ + static_cast<std::size_t>(y) * stride_ + left;
        if (a == 255u) {
            // Opaque: the blend gives the colour itself.
            FillPixels(row, count, argb);
        } else {
            BlendPixels(row, count, argb);
        }
    }
}

bool PixmanPainter::ReadPixels(RgbaImage& out) {
    if (!frame_) {
        return false;
    }
    Settle();
    out.width = width_;
    out.height = height_;
    out.pixels.resize(out.ByteCount());
    unsigned char* p = out.pixels.data();
    for (int y = 0; y < height_; ++y) {
        const std::uint32_t* row = bits_ + static_cast<std::size_t>(y) * stride_;
        for (int x = 0; x < width_; ++x) {
            const std::uint32_t argb = row[x];
            p[0] = static_cast<unsigned char>(argb >> 16);
            p[1] = static_cast<unsigned char>(argb >> 8);
            p[2] = static_cast<unsigned char>(argb);
            p[3] = static_cast<unsigned char>(argb >> 24);
            p += 4;
        }
    }
    return true;
}

void PixmanPainter::Prepare(std::uint32_t handle) {
    TextureFor(handle);
}

void PixmanPainter::Forget(std::uint32_t handle) {
    memo_.Clear();
    converted_.erase(handle);
    if (fallback_) {
        fallback_->Forget(handle);
    }
}

pixman_image_t* PixmanPainter::Frame() {
    Settle();
    return frame_.get();
}

PixmanPainter::Texture* PixmanPainter::TextureFor(std::uint32_t handle) {
    if (const auto it = converted_.find(handle); it != converted_.end()) {
        return it->second.get();
    }
    const RgbaImage* image = textures_.Find(handle);
    if (image == nullptr || image->width <= 0 || image->height <= 0 ||
        image->pixels.size() < image->ByteCount()) {
        return nullptr;
    }
    auto texture = std::make_unique<Texture>();
    texture->width = image->width;
    texture->height = image->height;
    texture->bits.resize(image->ByteCount() / 4);
    const unsigned char* p = image->pixels.data();
    for (std::uint32_t& texel : texture->bits) {
        texel = Premultiply((std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) |
                            (std::uint32_t{p[1]} << 8) | std::uint32_t{p[2]});
        p += 4;
    }
    Texture* raw = texture.get();
    converted_[handle] = std::move(texture);
    return raw;
}

pixman_image_t* PixmanPainter::View(Texture& texture, int x, int y, int width, int height) {
    const auto key = std::make_tuple(x, y, width, height);
    if (const auto it = texture.views.find(key); it != texture.views.end()) {
        return it->second.get();
    }
    std::uint32_t* origin = texture.bits.data() + static_cast<std::size_t>(y) * texture.width + x;
    PixmanImagePtr view(
        pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, origin, texture.width * 4));
    if (!view) {
        return nullptr;
    }
    pixman_image_set_filter(view.get(), PIXMAN_FILTER_NEAREST, nullptr, 0);
    pixman_image_t* raw = view.get();
    texture.views[key] = std::move(view);
    return raw;
}

void PixmanPainter::FillRect(int left, int top, int right, int bottom, std::uint32_t argb,
                             int blend) {
    if (left >= right || top >= bottom) {
        return;
    }
    Settle();
    solidPixel_ = Premultiply(argb);
    pixman_image_composite32(OpFor(blend), solid_.get(), nullptr, frame_.get(), 0, 0, 0, 0, left,
                             top, right - left, bottom - top);
}

SdlPainter* PixmanPainter::Fallback() {
    if (fallback_) {
        return fallback_.get();
    }
    if (!frame_) {
        return nullptr;
    }
    fallbackSurface_.reset(SDL_CreateRGBSurfaceWithFormatFrom(
        bits_, width_, height_, 32, stride_ * 4, SDL_PIXELFORMAT_ARGB8888));
    if (!fallbackSurface_) {
        return nullptr;
    }
    fallbackRenderer_.reset(SDL_CreateSoftwareRenderer(fallbackSurface_.get()));
    if (!fallbackRenderer_) {
        fallbackSurface_.reset();
        return nullptr;
    }
    fallback_ = std::make_unique<SdlPainter>(fallbackRenderer_.get(), textures_);
    fallback_->SetFilter(linear_);
    return fallback_.get();
}

void PixmanPainter::Settle() {
    if (fallbackPending_) {
        SDL_RenderFlush(fallbackRenderer_.get());
        fallbackPending_ = false;
    }
}

bool PixmanPainter::DrawInto(std::uint32_t* pixels, int stride) {
    if (!frame_ || pixels == nullptr || stride < width_) {
        return false;
    }
    return pixels == bits_ || Retarget(pixels, stride);
}

void PixmanPainter::DrawIntoOwnPixels() {
    if (frame_ && !DrawsIntoOwnPixels()) {
        Retarget(pixels_.data(), width_);
    }
}

bool PixmanPainter::Retarget(std::uint32_t* bits, int stride) {
    Settle();
    PixmanImagePtr frame(pixman_image_create_bits(
        PIXMAN_a8r8g8b8, width_, height_, bits, stride * static_cast<int>(sizeof(std::uint32_t))));
    if (!frame) {
        return false;
    }
    for (int y = 0; y < height_; ++y) {
        std::copy_n(bits_ + static_cast<std::size_t>(y) * stride_, width_,
                    bits + static_cast<std::size_t>(y) * stride);
    }
    // SDL's renderer drew into the old pixels; it is made again on the new ones when needed.
    fallback_.reset();
    fallbackRenderer_.reset();
    fallbackSurface_.reset();
    frame_ = std::move(frame);
    bits_ = bits;
    stride_ = stride;
    return true;
}
