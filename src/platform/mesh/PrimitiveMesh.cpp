/*
 * Generates the built-in shapes as vertex and triangle lists, and keeps one mesh per shape name.
 * `PrimitiveMesh::Get` looks in its cache first and calls the matching Make function only on a
 * miss. Each Make function fills a Builder, with flat faces through `Face`, round sides through
 * `Revolve`, round caps through `Disc`, or a plain grid for the plane. Triangles go through
 * `Builder::Triangle`, which settles the winding, so the shape code may list corners in either
 * direction. `Finish` then moves the arrays into a new Mesh, which the cache owns.
 */
#include "platform/mesh/PrimitiveMesh.h"

#include "platform/mesh/Mesh.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace platform {

namespace {

constexpr float kPi = 3.14159265358979f;

/// Collects vertices and triangles; every triangle is turned to face away from `inside`
/// (all built-in shapes are convex), so the winding rule holds without hand-ordering.
struct Builder {
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<int32_t> triangles;
    // Must lie strictly behind every face. The origin does for shapes that enclose it; the plane
    // and the wedge have a face running through the origin and set another point.
    Vector3 inside;

    int Add(const Vector3& position, const Vector3& normal, const Vector2& texture) {
        vertices.push_back(position);
        normals.push_back(normal);
        uv.push_back(texture);
        return static_cast<int>(vertices.size()) - 1;
    }
    // Takes indices of vertices already added. Swapping b and c reverses the winding, which turns
    // the triangle over without touching the stored normals.
    void Triangle(int a, int b, int c) {
        Vector3 normal = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        Vector3 centre = (vertices[a] + vertices[b] + vertices[c]) / 3.0f;
        // The cross product's length is twice the area, so this drops triangles with almost no
        // area. Where a ring of `Revolve` shrinks to a point, one half of each quad vanishes here
        // and the other half stays.
        if (normal.sqrMagnitude() < 1e-14f) return; // degenerate (poles)
        if (Vector3::Dot(normal, centre - inside) < 0) std::swap(b, c);
        triangles.insert(triangles.end(), {a, b, c});
    }
    // The corners must follow the outline in order, since the split runs along the diagonal from a
    // to c.
    void Quad(int a, int b, int c, int d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    /// A flat face of 3 or 4 corners with its own vertices.
    void Face(std::initializer_list<Vector3> corners) {
        // The corners must lie in one plane and follow the outline, because the normal comes from
        // the first three alone. Faces share no vertices, so each keeps its own normal and the
        // edges look sharp.
        std::vector<Vector3> points(corners);
        Vector3 normal = Vector3::Cross(points[1] - points[0], points[2] - points[0]).normalized();
        Vector3 centre;
        for (auto& p : points)
            centre += p;
        centre = centre / static_cast<float>(points.size());
        // Turns the stored normal outward. `Triangle` makes the same test for the winding, so
        // shading and winding agree.
        if (Vector3::Dot(normal, centre - inside) < 0) normal = normal * -1.0f;
        // Texture corners in outline order; a three-cornered face uses the first three. Four
        // entries are also the limit on corners per face.
        static const Vector2 corner[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        int first = static_cast<int>(vertices.size());
        for (size_t i = 0; i < points.size(); ++i)
            Add(points[i], normal, corner[i]);
        if (points.size() == 3)
            Triangle(first, first + 1, first + 2);
        else
            Quad(first, first + 1, first + 2, first + 3);
    }

    // Empties the builder, so it can be called once. The caller owns the returned mesh.
    Mesh* Finish(const std::string& name) {
        Mesh* mesh = new Mesh();
        mesh->name = name;
        mesh->path = "primitive:" + name;
        // Positions go first: normals and uv must match the vertex count, and triangle indices are
        // checked against it.
        mesh->SetVertices(std::move(vertices));
        mesh->SetNormals(std::move(normals));
        mesh->SetUV(std::move(uv));
        mesh->SetTriangles(std::move(triangles));
        mesh->RecalculateBounds();
        return mesh;
    }
};

// Six faces with four vertices of their own give 24 vertices and 12 triangles.
Mesh* MakeCube() {
    Builder b;
    const float h = 0.5f;
    b.Face({{-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}});
    b.Face({{-h, -h, h}, {-h, h, h}, {h, h, h}, {h, -h, h}});
    b.Face({{-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}});
    b.Face({{h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h}});
    b.Face({{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}});
    b.Face({{-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}});
    return b.Finish("cube");
}

/// Rings of a surface of revolution about y: profile points (radius, height) with normals.
struct ProfilePoint {
    float radius, height;
    Vector3 normal; ///< in the xy plane at angle 0 (x = outward)
};

// Sweeps the profile around the y axis, one ring of vertices per profile point. The profile needs
// at least two points, as v divides by their number less one.
void Revolve(Builder& b, const std::vector<ProfilePoint>& profile, int segments) {
    int first = static_cast<int>(b.vertices.size());
    for (size_t ring = 0; ring < profile.size(); ++ring) {
        // Runs to `segments` inclusive: the last column repeats the first one's position but has u
        // = 1 instead of 0, so the texture does not run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            float angle = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            float c = std::cos(angle), sn = std::sin(angle);
            const ProfilePoint& p = profile[ring];
            b.Add({p.radius * c, p.height, p.radius * sn},
                  Vector3(p.normal.x * c, p.normal.y, p.normal.x * sn).normalized(),
                  {static_cast<float>(s) / static_cast<float>(segments),
                   static_cast<float>(ring) / static_cast<float>(profile.size() - 1)});
        }
    }
    // Vertices per ring, counting the repeated seam column. With 24 segments it is 25, so ring 1,
    // s = 2 gives a = first + 27 and c = first + 52, the vertex directly on the next ring.
    int stride = segments + 1;
    for (size_t ring = 0; ring + 1 < profile.size(); ++ring)
        for (int s = 0; s < segments; ++s) {
            int a = first + static_cast<int>(ring) * stride + s;
            int c = a + stride;
            b.Quad(a, a + 1, c + 1, c);
        }
}

// A flat cap with vertices of its own, so the rim stays a hard edge against the side. `up` sets
// only the normals; the winding follows from which side of `inside` the cap lies on.
void Disc(Builder& b, float radius, float height, bool up, int segments) {
    Vector3 normal = up ? Vector3(0, 1, 0) : Vector3(0, -1, 0);
    int centre = b.Add({0, height, 0}, normal, {0.5f, 0.5f});
    // Read after the centre is added, so it is the index of the first rim vertex.
    int first = static_cast<int>(b.vertices.size());
    for (int s = 0; s <= segments; ++s) {
        float angle = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        b.Add({radius * std::cos(angle), height, radius * std::sin(angle)}, normal,
              {0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle)});
    }
    for (int s = 0; s < segments; ++s)
        b.Triangle(centre, first + s, first + s + 1);
}

Mesh* MakeSphere() {
    Builder b;
    std::vector<ProfilePoint> profile;
    const int rings = 16;
    for (int i = 0; i <= rings; ++i) {
        // Runs from -90 to +90 degrees, bottom pole to top pole. At i = 8 it is 0, giving the
        // equator with radius 0.5 and height 0. On a sphere the normal has the same direction as
        // the position.
        float theta = kPi * static_cast<float>(i) / rings - kPi / 2;
        profile.push_back({0.5f * std::cos(theta),
                           0.5f * std::sin(theta),
                           {std::cos(theta), std::sin(theta), 0}});
    }
    Revolve(b, profile, 24);
    return b.Finish("sphere");
}

// One profile covers both ends and the wall. The lower half ends at radius 0.5, y = -0.5 and the
// upper half starts at radius 0.5, y = +0.5, so the band between these two rings is the straight
// side. Both rings have horizontal normals, so the shading runs smoothly from wall to ends.
Mesh* MakeCapsule() {
    Builder b;
    std::vector<ProfilePoint> profile;
    const int quarter = 8;
    for (int i = 0; i <= quarter; ++i) { // lower hemisphere, centre y = -0.5
        float theta = kPi / 2 * static_cast<float>(i) / quarter - kPi / 2;
        profile.push_back({0.5f * std::cos(theta),
                           -0.5f + 0.5f * std::sin(theta),
                           {std::cos(theta), std::sin(theta), 0}});
    }
    for (int i = 0; i <= quarter; ++i) { // upper hemisphere, centre y = +0.5
        float theta = kPi / 2 * static_cast<float>(i) / quarter;
        profile.push_back({0.5f * std::cos(theta),
                           0.5f + 0.5f * std::sin(theta),
                           {std::cos(theta), std::sin(theta), 0}});
    }
    Revolve(b, profile, 24);
    return b.Finish("capsule");
}

Mesh* MakeCylinder() {
    Builder b;
    // Two rings with horizontal normals make the wall; the discs close the ends with vertical
    // normals.
    Revolve(b, {{0.5f, -1, {1, 0, 0}}, {0.5f, 1, {1, 0, 0}}}, 24);
    Disc(b, 0.5f, 1, true, 24);
    Disc(b, 0.5f, -1, false, 24);
    return b.Finish("cylinder");
}

Mesh* MakeCone() {
    Builder b;
    // Side normals lean outward by the slope (radius 0.5 over height 1).
    Vector3 slope = Vector3(1, 0.5f, 0).normalized();
    // The tip is a whole ring of radius 0 rather than one vertex, so each segment keeps its own
    // normal and u there. The profile runs by (-0.5, 1) and the normal is along (1, 0.5); their
    // dot product is 0, so they are perpendicular.
    Revolve(b, {{0.5f, -0.5f, slope}, {0.0f, 0.5f, slope}}, 24);
    Disc(b, 0.5f, -0.5f, false, 24);
    return b.Finish("cone");
}

Mesh* MakePlane() {
    Builder b;
    // The sheet lies at y = 0, where the origin could not tell its two sides apart. A point below
    // makes every triangle face up.
    b.inside = {0, -1, 0};
    const int cells = 10;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            b.Add({static_cast<float>(x) - 5.0f, 0, static_cast<float>(z) - 5.0f}, {0, 1, 0},
                  {static_cast<float>(x) / cells, static_cast<float>(z) / cells});
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            // Rows hold 11 vertices, so the cell x = 2, z = 1 has a = 13 and the corners 13, 14,
            // 25, 24.
            int a = z * (cells + 1) + x;
            b.Quad(a, a + 1, a + cells + 2, a + cells + 1);
        }
    return b.Finish("plane");
}

Mesh* MakeWedge() {
    Builder b;
    // The slope is the plane y = z, which passes through the origin. This point has y below z and
    // so lies inside the ramp, under the slope.
    b.inside = {0, -0.2f, 0.2f};
    const float h = 0.5f;
    b.Face({{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}}); // bottom
    b.Face({{-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}});     // back (tall side)
    b.Face({{-h, -h, -h}, {h, -h, -h}, {h, h, h}, {-h, h, h}});   // slope
    b.Face({{-h, -h, -h}, {-h, -h, h}, {-h, h, h}});              // left
    b.Face({{h, -h, -h}, {h, -h, h}, {h, h, h}});                 // right
    return b.Finish("wedge");
}

} // namespace

Mesh* PrimitiveMesh::Get(std::string_view shape) {
    // Never destroyed, like every shared mesh (see Mesh.cpp).
    static auto& cache = *new std::map<std::string, std::unique_ptr<Mesh>, std::less<>>();
    // `std::less<>` lets the map compare a string_view directly, without building a string for
    // each lookup.
    auto found = cache.find(shape);
    if (found != cache.end()) return found->second.get();
    Mesh* made = nullptr;
    if (shape == "cube")
        made = MakeCube();
    else if (shape == "sphere")
        made = MakeSphere();
    else if (shape == "capsule")
        made = MakeCapsule();
    else if (shape == "cylinder")
        made = MakeCylinder();
    else if (shape == "cone")
        made = MakeCone();
    else if (shape == "plane")
        made = MakePlane();
    else if (shape == "wedge")
        made = MakeWedge();
    // Unknown names are not cached, so the map holds real meshes only.
    if (!made) return nullptr;
    cache.emplace(std::string(shape), std::unique_ptr<Mesh>(made));
    return made;
}

} // namespace platform
