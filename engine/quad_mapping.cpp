#include "engine/quad_mapping.h"

#include <algorithm>
#include <cmath>

#include "engine/nearest_whole.h"

namespace {

// Corners that disagree by more than this are not a parallelogram.
constexpr double kShapeTolerance = 1.0e-3;
// Map entries beyond this do not fit the compositor's 16.16 fixed point.
constexpr double kLargestEntry = 16384.0;
constexpr double kCoordinateLimit = 1.0e6;

double Unit(float v) {
    return std::isfinite(v) ? std::clamp(static_cast<double>(v), 0.0, 1.0) : 0.0;
}

}  // namespace

QuadMapping::Shape QuadMapping::Map(const hgeQuad& quad, int textureWidth, int textureHeight,
                                    int frameWidth, int frameHeight, QuadMapping& out) {
    double x[4];
    double y[4];
    double u[4];
    double v[4];
    for (int i = 0; i < 4; ++i) {
        x[i] = quad.v[i].x;
        y[i] = quad.v[i].y;
        if (!std::isfinite(x[i]) || !std::isfinite(y[i]) || std::fabs(x[i]) > kCoordinateLimit ||
            std::fabs(y[i]) > kCoordinateLimit) {
            return Shape::Empty;
        }
        u[i] = Unit(quad.v[i].tx) * textureWidth;
        v[i] = Unit(quad.v[i].ty) * textureHeight;
    }
    if (textureWidth <= 0 || textureHeight <= 0) {
        return Shape::Empty;
    }
    if (textureWidth > kLargestEntry || textureHeight > kLargestEntry) {
        return Shape::General;  // texel positions would not fit the fixed point
    }
    // The frame pixels under the corners' bounding box, clipped to the frame first, so a
    // huge quad costs no more than the frame itself.
    const double minX = std::min({x[0], x[1], x[2], x[3]});
    const double maxX = std::max({x[0], x[1], x[2], x[3]});
    const double minY = std::min({y[0], y[1], y[2], y[3]});
    const double maxY = std::max({y[0], y[1], y[2], y[3]});
    out.left = static_cast<int>(std::max(0.0, std::floor(minX)));
    out.top = static_cast<int>(std::max(0.0, std::floor(minY)));
    out.right = static_cast<int>(std::min(static_cast<double>(frameWidth), std::ceil(maxX)));
    out.bottom = static_cast<int>(std::min(static_cast<double>(frameHeight), std::ceil(maxY)));
    if (out.left >= out.right || out.top >= out.bottom) {
        return Shape::Empty;
    }
    // Opposite corners of a parallelogram share their midpoint, on the frame and in the texture.
    if (std::fabs(x[0] + x[2] - x[1] - x[3]) > kShapeTolerance ||
        std::fabs(y[0] + y[2] - y[1] - y[3]) > kShapeTolerance ||
        std::fabs(u[0] + u[2] - u[1] - u[3]) > kShapeTolerance ||
        std::fabs(v[0] + v[2] - v[1] - v[3]) > kShapeTolerance) {
        return Shape::General;
    }
    const double uMin = std::min({u[0], u[1], u[2], u[3]});
    const double uMax = std::max({u[0], u[1], u[2], u[3]});
    const double vMin = std::min({v[0], v[1], v[2], v[3]});
    const double vMax = std::max({v[0], v[1], v[2], v[3]});
    out.texX = static_cast<int>(NearestWhole(uMin));
    out.texY = static_cast<int>(NearestWhole(vMin));
    out.texWidth = static_cast<int>(NearestWhole(uMax)) - out.texX;
    out.texHeight = static_cast<int>(NearestWhole(vMax)) - out.texY;
    if (out.texWidth <= 0 || out.texHeight <= 0) {
        return Shape::General;  // a sliver of texture stretched: rare, left to the slow path
    }
    // Frame edges from corner 0: e1 to corner 1, e2 to corner 3; likewise in the texture.
    const double e1x = x[1] - x[0];
    const double e1y = y[1] - y[0];
    const double e2x = x[3] - x[0];
    const double e2y = y[3] - y[0];
    const double det = e1x * e2y - e2x * e1y;
    if (std::fabs(det) < 1.0e-9) {
        return Shape::Empty;  // no area: covers no pixel centre
    }
    const double f1x = u[1] - u[0];
    const double f1y = v[1] - v[0];
    const double f2x = u[3] - u[0];
    const double f2y = v[3] - v[0];
    // Texture = F · E⁻¹ · (frame point − corner 0) + texture corner 0.
    out.a = (f1x * e2y - f2x * e1y) / det;
    out.b = (f2x * e1x - f1x * e2x) / det;
    out.d = (f1y * e2y - f2y * e1y) / det;
    out.e = (f2y * e1x - f1y * e2x) / det;
    out.upright = x[0] == x[3] && x[1] == x[2] && y[0] == y[1] && y[2] == y[3];
    if (out.upright) {
        // The pixels whose centres lie inside the quad, left and top edges included.
        const auto edge = [](double value, int limit) {
            return static_cast<int>(
                std::clamp(std::ceil(value - 0.5), 0.0, static_cast<double>(limit)));
        };
        out.left = edge(minX, frameWidth);
        out.right = edge(maxX, frameWidth);
        out.top = edge(minY, frameHeight);
        out.bottom = edge(maxY, frameHeight);
        if (out.left >= out.right || out.top >= out.bottom) {
            return Shape::Empty;
        }
        out.unscaled = std::fabs(std::fabs(out.a) - 1.0) < 1.0e-6 &&
                       std::fabs(std::fabs(out.e) - 1.0) < 1.0e-6;
    }
    const double dx = out.left - x[0];
    const double dy = out.top - y[0];
    out.c = u[0] - out.texX + out.a * dx + out.b * dy;
    out.f = v[0] - out.texY + out.d * dx + out.e * dy;
    for (const double entry : {out.a, out.b, out.c, out.d, out.e, out.f}) {
        if (!std::isfinite(entry) || std::fabs(entry) > kLargestEntry) {
            return Shape::General;
        }
    }
    return Shape::Mapped;
}
