#include "ui/graphs_overlay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "engine/hge.h"
#include "gfx/hge_font.h"
#include "stable/population_stats.h"
#include "ui/chart_scale.h"
#include "ui/key_table.h"
#include "ui/panel_painter.h"
#include "ui/panel_style.h"
#include "ui/unit_text.h"

namespace {

constexpr std::uint32_t kBody = PanelStyle::kBody;
constexpr std::uint32_t kAxis = 0xFF607070;
constexpr std::uint32_t kMeanLine = 0xFFFFC040;
constexpr std::uint32_t kMaxLine = 0x80FFE0A0;
constexpr std::uint32_t kRacePoint = 0xFF80E0FF;
constexpr float kPadding = PanelStyle::kPadding;
constexpr int kColumns = 2;
constexpr int kRows = 4;
constexpr float kGap = 14.0f;
// Room left of a plot for the value labels, and below it for the time labels.
constexpr float kValueLabels = 46.0f;
constexpr float kTimeLabels = 14.0f;
constexpr double kFramesPerMinute = 50.0 * 60.0;
constexpr float kStroke = 12.0f;

// What a chart follows: the number of bugs, the highest generation or a trait.
enum class Quantity { Bugs, Generation, Trait };

// How a chart writes its values, in the units every panel shows.
enum class Shown { Count, Acceleration, Speed, Stamina, Regeneration, Clock };

// What one chart shows of a sample: its mean line and, for a trait, its maximum line.
struct Series {
    const char* title;
    const char* unit;
    Quantity quantity;
    std::size_t trait;  // index of the StatTrait, for Quantity::Trait
    // The sample's measure times this is what the chart plots (px/frame^2 to px/s^2).
    double factor;
    Shown shown;
};

constexpr double kPerSecondSquared = UnitText::kFramesPerSecond * UnitText::kFramesPerSecond;

constexpr std::array<Series, 7> kSeries{{
    {"Bugs", "bugs", Quantity::Bugs, 0, 1.0, Shown::Count},
    {"Highest generation", "gen.", Quantity::Generation, 0, 1.0, Shown::Count},
    {"Acceleration", UnitText::kAccelerationUnit, Quantity::Trait, 0, kPerSecondSquared,
     Shown::Acceleration},
    {"Max. speed", UnitText::kSpeedUnit, Quantity::Trait, 1, 1.0, Shown::Speed},
    {"Stamina", UnitText::kStaminaUnit, Quantity::Trait, 2, 1.0, Shown::Stamina},
    {"Regeneration", UnitText::kRegenerationUnit, Quantity::Trait, 3, 1.0, Shown::Regeneration},
    {"Life span", UnitText::kClockUnit, Quantity::Trait, 4, 1.0, Shown::Clock},
}};

// A plotted value as the panels write it. The samples hold speeds and regeneration per second
// and life spans in seconds; the writers take per-frame measures and frames.
const char* ValueText(char* out, std::size_t size, const Series& series, double value) {
    switch (series.shown) {
        case Shown::Count:
            std::snprintf(out, size, "%.4g", value);
            return out;
        case Shown::Acceleration:
            return UnitText::Acceleration(out, size, value / kPerSecondSquared);
        case Shown::Speed:
            return UnitText::Speed(out, size, value / UnitText::kFramesPerSecond);
        case Shown::Stamina:
            return UnitText::Stamina(out, size, value);
        case Shown::Regeneration:
            return UnitText::Regeneration(out, size, value / UnitText::kFramesPerSecond);
        case Shown::Clock:
            return UnitText::Clock(out, size, value * UnitText::kFramesPerSecond);
    }
    return out;
}

double MeanOf(const PopulationSample& sample, const Series& series) {
    switch (series.quantity) {
        case Quantity::Bugs:
            return sample.bugs;
        case Quantity::Generation:
            return sample.maxGeneration;
        case Quantity::Trait:
            break;
    }
    return sample.traits[series.trait % kStatTraitCount].mean * series.factor;
}

double MaxOf(const PopulationSample& sample, const Series& series) {
    return series.quantity == Quantity::Trait
               ? sample.traits[series.trait % kStatTraitCount].max * series.factor
               : MeanOf(sample, series);
}

double Minutes(double frame) {
    return frame / kFramesPerMinute;
}

// The chart's plotting rectangle inside its cell, below the title line.
struct Plot {
    float left, top, right, bottom;
};

// One line through the samples, every stride-th one (and always the last).
template <typename Value>
void Line(PanelPainter& painter, const ChartScale& scale,
          const std::vector<PopulationSample>& samples, Value value, std::uint32_t colour) {
    const std::size_t count = samples.size();
    const std::size_t stride = std::max<std::size_t>(
        1, (count + GraphsOverlay::kMaxSegments - 1) / GraphsOverlay::kMaxSegments);
    float lastX = scale.X(Minutes(samples[0].frame));
    float lastY = scale.Y(value(samples[0]));
    for (std::size_t i = stride; i < count + stride - 1; i += stride) {
        const std::size_t at = std::min(i, count - 1);
        const float x = scale.X(Minutes(samples[at].frame));
        const float y = scale.Y(value(samples[at]));
        painter.Line(lastX, lastY, x, y, colour);
        lastX = x;
        lastY = y;
    }
    if (count == 1) {
        // A single sample shows as a short tick.
        painter.Line(lastX, lastY, lastX + 2.0f, lastY, colour);
    }
}

// A short stroke of a line's colour, two pixels thick, for the legend.
void LegendStroke(PanelPainter& painter, float left, float y, std::uint32_t colour) {
    painter.Fill(left, std::floor(y), kStroke, 2.0f, colour);
}

// `top` is the value at the plot's top as the chart writes it.
void Axes(PanelPainter& painter, const Plot& plot, const ChartScale& scale, const char* unit,
          const char* top) {
    painter.Line(plot.left, plot.top, plot.left, plot.bottom, kAxis);
    painter.Line(plot.left, plot.bottom, plot.right, plot.bottom, kAxis);
    const float half = painter.TextHeight() * 0.5f;
    painter.Label(kBody, plot.left - 4.0f, plot.top - half, TEXT_RIGHT, top);
    // The unit stands inside the plot's top-left corner, where long units have room.
    painter.Text(kBody, plot.left + 4.0f, plot.top - half, TEXT_LEFT, "%s", unit);
    painter.Text(kBody, plot.left - 4.0f, plot.bottom - half, TEXT_RIGHT, "0");
    painter.Text(kBody, plot.left, plot.bottom + 1.0f, TEXT_LEFT, "0");
    painter.Text(kBody, plot.right, plot.bottom + 1.0f, TEXT_RIGHT, "%.1f min", scale.EndMinutes());
}

void TraitChart(PanelPainter& painter, const Plot& plot, const Series& series,
                const PopulationStats& stats, double endMinutes) {
    const float titleY = plot.top - painter.HeadingHeight() - 4.0f;
    painter.Heading(plot.left - kValueLabels, titleY, TEXT_LEFT, "%s", series.title);
    const auto& samples = stats.Samples();
    double highest = 0.0;
    for (const PopulationSample& sample : samples) {
        highest = std::max(highest, MaxOf(sample, series));
    }
    const ChartScale scale(plot.left, plot.top, plot.right, plot.bottom, endMinutes, highest);
    char top[24];
    if (series.shown == Shown::Clock) {
        ValueText(top, sizeof top, series, scale.Top());
    } else {
        std::snprintf(top, sizeof top, "%g", scale.Top());
    }
    Axes(painter, plot, scale, series.unit, top);
    const float valueY = titleY + painter.HeadingHeight() - painter.TextHeight() - 2.0f;
    if (samples.empty()) {
        painter.Text(kBody, plot.right, valueY, TEXT_RIGHT, "no samples yet");
        return;
    }
    const PopulationSample& last = samples.back();
    const auto mean = [&series](const PopulationSample& s) { return MeanOf(s, series); };
    const auto max = [&series](const PopulationSample& s) { return MaxOf(s, series); };
    if (series.quantity == Quantity::Trait) {
        Line(painter, scale, samples, max, kMaxLine);
        // The latest values, each after a stroke of its line's colour: the chart's legend.
        char meanText[32] = "mean ";
        char maxText[32] = "max ";
        ValueText(meanText + 5, sizeof meanText - 5, series, mean(last));
        ValueText(maxText + 4, sizeof maxText - 4, series, max(last));
        const float maxLeft = plot.right - painter.TextWidth(maxText);
        LegendStroke(painter, maxLeft - kStroke - 3.0f, valueY + painter.TextHeight() * 0.5f,
                     kMaxLine);
        painter.Label(kBody, maxLeft, valueY, TEXT_LEFT, maxText);
        const float meanLeft = maxLeft - kStroke - 12.0f - painter.TextWidth(meanText);
        LegendStroke(painter, meanLeft - kStroke - 3.0f, valueY + painter.TextHeight() * 0.5f,
                     kMeanLine);
        painter.Label(kBody, meanLeft, valueY, TEXT_LEFT, meanText);
    } else {
        painter.Text(kBody, plot.right, valueY, TEXT_RIGHT, "now %.4g", mean(last));
    }
    Line(painter, scale, samples, mean, kMeanLine);
}

void RaceChart(PanelPainter& painter, const Plot& plot, const PopulationStats& stats,
               double endMinutes) {
    const float titleY = plot.top - painter.HeadingHeight() - 4.0f;
    painter.Heading(plot.left - kValueLabels, titleY, TEXT_LEFT, "Winning time");
    const auto& races = stats.Races();
    double highest = 0.0;
    for (const RaceTime& race : races) {
        highest = std::max(highest, race.winningSeconds);
    }
    const ChartScale scale(plot.left, plot.top, plot.right, plot.bottom, endMinutes, highest);
    char top[24];
    std::snprintf(top, sizeof top, "%g", scale.Top());
    Axes(painter, plot, scale, UnitText::kSecondsUnit, top);
    const float valueY = titleY + painter.HeadingHeight() - painter.TextHeight() - 2.0f;
    if (races.empty()) {
        painter.Text(kBody, plot.right, valueY, TEXT_RIGHT, "no races yet");
        return;
    }
    char last[24];
    painter.Text(kBody, plot.right, valueY, TEXT_RIGHT, "last %s s (%.*s)",
                 UnitText::Seconds(last, sizeof last, races.back().winningSeconds),
                 static_cast<int>(races.back().kind.size()), races.back().kind.data());
    const std::size_t stride = std::max<std::size_t>(
        1, (races.size() + GraphsOverlay::kMaxSegments - 1) / GraphsOverlay::kMaxSegments);
    for (std::size_t i = 0; i < races.size(); i += stride) {
        const float x = scale.X(Minutes(static_cast<double>(races[i].endFrame)));
        const float y = scale.Y(races[i].winningSeconds);
        painter.Line(x - 1.5f, y, x + 1.5f, y, kRacePoint);
        painter.Line(x, y - 1.5f, x, y + 1.5f, kRacePoint);
    }
}

}  // namespace

void GraphsOverlay::Draw(PanelPainter& painter) {
    if (engine_ == nullptr || stats_ == nullptr) {
        return;
    }
    const PopulationStats& stats = *stats_;
    // The panel fills the same room at every scale: its edges are taken back into its own
    // units around the room's middle, and what it holds is drawn larger inside them.
    top_ = kTop + (kTop - PanelStyle::kClearTop) * (painter.Scale() - 1.0f);
    painter.Anchor((kLeft + kRight) * 0.5f, (top_ + kBottom) * 0.5f);
    const float panelLeft = painter.LayoutX(kLeft);
    const float panelTop = painter.LayoutY(top_);
    const float panelRight = painter.LayoutX(kRight);
    const float panelBottom = painter.LayoutY(kBottom);
    painter.Panel(panelLeft, panelTop, panelRight - panelLeft, panelBottom - panelTop);

    double endFrame = 0.0;
    if (!stats.Empty()) {
        endFrame = static_cast<double>(stats.Last().lastFrame);
    }
    if (!stats.Races().empty()) {
        endFrame = std::max(endFrame, static_cast<double>(stats.Races().back().endFrame));
    }
    const double endMinutes = Minutes(endFrame);

    const float innerLeft = panelLeft + kPadding;
    const float innerTop = panelTop + kPadding;
    const float cellWidth = (panelRight - panelLeft - 2.0f * kPadding - kGap) / kColumns;
    const float cellHeight =
        (panelBottom - panelTop - 2.0f * kPadding - kGap * (kRows - 1)) / kRows;
    const float titleHeight = painter.HeadingHeight() + 6.0f;
    for (int cell = 0; cell < kColumns * kRows; ++cell) {
        const float left = innerLeft + static_cast<float>(cell % kColumns) * (cellWidth + kGap);
        const float top = innerTop + static_cast<float>(cell / kColumns) * (cellHeight + kGap);
        const Plot plot{left + kValueLabels, top + titleHeight, left + cellWidth - 4.0f,
                        top + cellHeight - kTimeLabels};
        if (cell < static_cast<int>(kSeries.size())) {
            TraitChart(painter, plot, kSeries[static_cast<std::size_t>(cell)], stats, endMinutes);
        } else {
            RaceChart(painter, plot, stats, endMinutes);
        }
    }
}

int GraphsOverlay::ToggleKey() const {
    return KeyTable::KeyOf(KeyAction::Graphs);
}
