#pragma once
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

#include <cstddef>
#include <vector>

namespace engine {

/// A polyline through a list of points (the aim guide). Indices outside the list are ignored on
/// write and read as zero.
class LineRenderer : public Renderer {
  public:
    [[nodiscard]] std::size_t positionCount() const { return points_.size(); }
    /// Grows with zero points or drops points from the end.
    void setPositionCount(std::size_t n) { points_.resize(n); }
    void setPosition(std::size_t i, Vector3 p);
    [[nodiscard]] Vector3 getPosition(std::size_t i) const {
        return i < points_.size() ? points_[i] : Vector3{};
    }
    [[nodiscard]] const std::vector<Vector3>& positions() const { return points_; }
    void setPositions(std::vector<Vector3> pts) { points_ = std::move(pts); }

    float startWidth = 0.1f, endWidth = 0.1f;
    void setWidth(float w) { startWidth = endWidth = w; }
    Color startColor = Color::white(), endColor = Color::white();
    bool useWorldSpace = true;
    bool loop = false;

    void deserialize(FieldReader& f) override;

  private:
    std::vector<Vector3> points_;
};

} // namespace engine
