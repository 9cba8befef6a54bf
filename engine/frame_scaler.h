// FrameScaler: resamples a finished frame to another size with a box filter, each pixel of the
// result the average of the frame's area it covers, so small text and thin lines keep their
// ink when the frame shrinks and enlarged pixels keep sharp middles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class FrameScaler {
  public:
    // Resamples `source` (width x height pixels, rows `strideBytes` apart) into the scaler's
    // own picture of outWidth x outHeight. Every 8-bit channel is averaged alike, whatever
    // their order, so premultiplied colours stay premultiplied. Sizes below 1 leave an empty
    // picture. Memory is taken only when a size changes.
    void Scale(const std::uint32_t* source, int width, int height, int strideBytes, int outWidth,
               int outHeight);

    const std::uint32_t* Pixels() const { return out_.data(); }
    std::uint32_t* Pixels() { return out_.data(); }
    int Width() const { return outWidth_; }
    int Height() const { return outHeight_; }

  private:
    // How each pixel along one axis of the result draws from the source: its first source
    // pixel and the weights of the source pixels from there on (in 256ths, summing to 256).
    struct Axis {
        int from = 0;
        int to = 0;
        std::vector<int> first;
        std::vector<std::size_t> start;  // into weights; one more entry than pixels
        std::vector<std::uint16_t> weights;

        void Plan(int sourceSize, int outSize);
    };

    Axis across_;
    Axis down_;
    int outWidth_ = 0;
    int outHeight_ = 0;
    std::vector<std::uint32_t> rows_;  // source rows resampled across, before going down
    std::vector<std::uint32_t> out_;
    std::vector<std::uint32_t> sumEven_;  // channels 0 and 2 of a row being summed
    std::vector<std::uint32_t> sumOdd_;   // channels 1 and 3
};
