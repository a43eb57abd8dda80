#pragma once
#include "engine/physics/Collider.h"

#include <vector>

namespace engine {

/// A triangle mesh (static use) or the convex hull of a point set. A mesh on a dynamic body always
/// collides as its convex hull.
class MeshCollider : public Collider {
  public:
    MeshCollider() = default;

    /// Triangle mesh: three vertex indices per triangle.
    void setTriangles(std::vector<Vector3> vertices, std::vector<int> indices);
    /// Convex hull of the points.
    void setConvexHull(std::vector<Vector3> points);
    [[nodiscard]] bool convex() const { return convex_ || indices_.empty(); }
    [[nodiscard]] const std::vector<Vector3>& vertices() const { return vertices_; }
    [[nodiscard]] const std::vector<int>& triangles() const { return indices_; }

    /// Fields: "vertices" (flat x, y, z list), "triangles" (flat index list; absent: convex hull),
    /// "convex" (force the hull), plus those of Collider.
    void deserialize(FieldReader& f) override;
    [[nodiscard]] btCollisionShape* buildShape(Vector3 scale, bool forMovingBody) const override;

  private:
    std::vector<Vector3> vertices_;
    std::vector<int> indices_;
    bool convex_ = false;
};

} // namespace engine
