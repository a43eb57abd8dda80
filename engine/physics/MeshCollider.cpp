/*
 * Keeps vertices and optional triangle indices, and builds from them a static triangle mesh or a
 * convex hull. Loading validates the lists and then goes through setTriangles() or
 * setConvexHull(), which mark the shape for rebuilding. Vertices are scaled while the shape is
 * built, so a new scale needs a new shape.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/assets/FieldReader.h"

#include <btBulletCollisionCommon.h>

#include <cmath>
#include <string>

namespace engine {

namespace {

btVector3 scaled(Vector3 p, Vector3 s) {
    return {p.x * s.x, p.y * s.y, p.z * s.z};
}

bool validTriangle(const std::vector<Vector3>& v, const std::vector<int>& idx, std::size_t i) {
    for (std::size_t k = i; k < i + 3; ++k)
        if (idx[k] < 0 || static_cast<std::size_t>(idx[k]) >= v.size()) return false;
    return true;
}

/// Holds the triangles for the mesh shape built over them (Bullet's shape only points at its mesh).
struct TriangleStore {
    btTriangleMesh mesh;
    TriangleStore(const std::vector<Vector3>& v, const std::vector<int>& idx, Vector3 s) {
        // Steps over whole triples; one or two indices left at the end are ignored, as are
        // triangles with an index out of range.
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3)
            if (validTriangle(v, idx, i))
                mesh.addTriangle(scaled(v[idx[i]], s), scaled(v[idx[i + 1]], s), scaled(v[idx[i + 2]], s));
    }
};

// The order of the bases matters: TriangleStore comes first, so the mesh is filled before Bullet
// builds its tree over it and is destroyed after the shape.
class OwningMeshShape : private TriangleStore, public btBvhTriangleMeshShape {
  public:
    OwningMeshShape(const std::vector<Vector3>& v, const std::vector<int>& idx, Vector3 scale)
        : TriangleStore(v, idx, scale), btBvhTriangleMeshShape(&mesh, true) {}
};

} // namespace

void MeshCollider::setTriangles(std::vector<Vector3> vertices, std::vector<int> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    convex_ = false;
    shapeChanged();
}

void MeshCollider::setConvexHull(std::vector<Vector3> points) {
    vertices_ = std::move(points);
    indices_.clear();
    convex_ = true;
    shapeChanged();
}

void MeshCollider::deserialize(FieldReader& f) {
    Collider::deserialize(f);
    const std::vector<float> flat = f.getFloatList("vertices");
    if (flat.empty() || flat.size() % 3 != 0) f.fail("vertices", "needs x, y, z for at least one vertex");
    std::vector<Vector3> verts;
    verts.reserve(flat.size() / 3);
    for (std::size_t i = 0; i < flat.size(); i += 3) {
        Vector3 v{flat[i], flat[i + 1], flat[i + 2]};
        if (!v.isFinite()) f.fail("vertices", "vertex " + std::to_string(i / 3) + " is not finite");
        verts.push_back(v);
    }
    std::vector<int> idx;
    if (f.has("triangles")) {
        const std::vector<float> tri = f.getFloatList("triangles");
        if (tri.size() % 3 != 0) f.fail("triangles", "needs three indices per triangle");
        for (float t : tri) {
            // Indices arrive as floats. The negated test also rejects NaN, and with 3 vertices 0,
            // 1 and 2 pass while 1.5 and 3 fail.
            if (!(t >= 0) || t != std::floor(t) || t >= static_cast<float>(verts.size()))
                f.fail("triangles", "index " + std::to_string(t) + " is not a vertex");
            idx.push_back(static_cast<int>(t));
        }
    }
    if (idx.empty() || f.getBool("convex", false))
        setConvexHull(std::move(verts));
    else
        setTriangles(std::move(verts), std::move(idx));
}

btCollisionShape* MeshCollider::buildShape(Vector3 scale, bool forMovingBody) const {
    // With no vertices a tiny sphere is returned, so the caller still gets a valid shape to own.
    if (vertices_.empty()) return new btSphereShape(1e-3f);
    if (convex() || forMovingBody) {
        auto* hull = new btConvexHullShape();
        for (Vector3 v : vertices_)
            hull->addPoint(scaled(v, scale), false);
        // The points were added with `false`, which puts off the bounds; they are computed once
        // here.
        hull->recalcLocalAabb();
        hull->setMargin(0.005f);
        return hull;
    }
    bool any = false;
    // A tree needs at least one triangle, so the search stops at the first valid one and falls
    // back to the tiny sphere.
    for (std::size_t i = 0; i + 2 < indices_.size() && !any; i += 3)
        any = validTriangle(vertices_, indices_, i);
    if (!any) return new btSphereShape(1e-3f);
    return new OwningMeshShape(vertices_, indices_, scale);
}

} // namespace engine
