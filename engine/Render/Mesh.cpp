/*
 * Builds mesh geometry in three ways: generated unit-size shapes, lists loaded from an asset, and
 * lists handed over by code. The shape functions feed triangles to a builder, which turns them to
 * face outwards and passes the finished lists to SetGeometry. After loading, a named built-in
 * shape replaces the lists in the asset; otherwise those lists are checked and the unusable ones
 * dropped. Each successful path ends with the submeshes covering whole triangles and the bounds
 * recomputed from the vertices.
 */
#include "engine/Render/Mesh.h"

#include <fmt/core.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

#include "engine/Core/Log.h"
#include "engine/Serialization/FieldVisitor.h"

namespace Engine {
namespace {

constexpr int kRoundSegments = 24;  // around cylinders and spheres: round enough at phone sizes
// From pole to pole, so a ring spans 180 / 12 = 15 degrees, the same as a segment, 360 / 24.
constexpr int kSphereRings = 12;
constexpr int kConeSegments = 12;  // a low cone reads as a tree or a cloak at phone sizes, and stays cheap

struct PrimitiveName {
    Mesh::PrimitiveType Type;
    std::string_view Name;
};
// Read both ways: name to type when an asset is loaded, type to name when a shape is made. None
// has no entry, so a search that fails can return it.
constexpr PrimitiveName kPrimitiveNames[] = {
    {Mesh::PrimitiveType::Box, "Box"},       {Mesh::PrimitiveType::Cylinder, "Cylinder"},
    {Mesh::PrimitiveType::Sphere, "Sphere"}, {Mesh::PrimitiveType::Quad, "Quad"},
    {Mesh::PrimitiveType::Prism, "Prism"},   {Mesh::PrimitiveType::Arrow, "Arrow"},
    {Mesh::PrimitiveType::Cone, "Cone"},
};

// Collects triangles, turning each so that its front (clockwise) faces `outward`.
class MeshBuilder {
  public:
    // `outward` is also the normal of all three corners, giving a flat face. It need not have unit
    // length, since Vertex normalizes it, but it must not be zero.
    void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 outward, glm::vec2 uvA = {0, 0},
                  glm::vec2 uvB = {0, 1}, glm::vec2 uvC = {1, 1}) {
        // The cross product points to the side the corners face. If that is against `outward`,
        // swapping two corners reverses it; their texture coordinates swap too, so each stays with
        // its corner.
        if (glm::dot(glm::cross(b - a, c - a), outward) < 0.0f) {
            std::swap(b, c);
            std::swap(uvB, uvC);
        }
        Vertex(a, outward, uvA);
        Vertex(b, outward, uvB);
        Vertex(c, outward, uvC);
    }
    // Corners in order around the quad.
    void Quad(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, glm::vec3 outward) {
        Triangle(p0, p1, p2, outward, {0, 0}, {0, 1}, {1, 1});
        Triangle(p0, p2, p3, outward, {0, 0}, {1, 1}, {1, 0});
    }
    // A quad whose corners carry their own normals (round surfaces); turned by the face's mean normal.
    void SmoothQuad(const glm::vec3 (&p)[4], const glm::vec3 (&n)[4]) {
        const glm::vec3 outward = n[0] + n[1] + n[2] + n[3];
        int order[6] = {0, 1, 2, 0, 2, 3};
        // One test decides for both triangles, so the four corners must lie in one plane or close
        // to it. Swapping turns 0,1,2 and 0,2,3 into 0,2,1 and 0,3,2, and the normals follow
        // because position and normal share the index.
        if (glm::dot(glm::cross(p[1] - p[0], p[2] - p[0]), outward) < 0.0f) {
            std::swap(order[1], order[2]);
            std::swap(order[4], order[5]);
        }
        for (int index : order) {
            Vertex(p[index], n[index], {0.0f, 0.0f});
        }
    }

    // Moves the lists out, so a builder serves one mesh.
    void Into(Mesh& mesh) {
        mesh.SetGeometry(std::move(_vertices), std::move(_triangles), std::move(_normals), std::move(_uv));
    }

  private:
    void Vertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv) {
        // Must run before the position is added: the list's size is then the new vertex's index.
        // Corners are not shared between triangles, so a box has 6 × 2 × 3 = 36 vertices and its
        // edges stay sharp.
        _triangles.push_back(static_cast<int32_t>(_vertices.size()));
        _vertices.push_back(position);
        _normals.push_back(glm::normalize(normal));
        _uv.push_back(uv);
    }

    std::vector<glm::vec3> _vertices;
    std::vector<glm::vec3> _normals;
    std::vector<glm::vec2> _uv;
    std::vector<int32_t> _triangles;
};

// Each face is centred half a unit along its normal and spanned by the other two axes. Both sides
// of an axis list their corners in the same order, so one of them comes out facing inwards; the
// builder turns it round.
void BuildBox(MeshBuilder& b) {
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            glm::vec3 n(0.0f);
            n[axis] = side;
            glm::vec3 u(0.0f);
            u[(axis + 1) % 3] = 0.5f;
            glm::vec3 w(0.0f);
            w[(axis + 2) % 3] = 0.5f;
            const glm::vec3 c = n * 0.5f;
            b.Quad(c - u - w, c - u + w, c + u + w, c + u - w, n);
        }
    }
}

glm::vec3 OnCircle(float angle, float y) {
    return {0.5f * std::cos(angle), y, 0.5f * std::sin(angle)};
}

// The side's corners carry radial normals, so it shades as round. The caps use separate vertices
// with straight up or down normals (y × 2 gives -1 or 1), which keeps the rim sharp.
void BuildCylinder(MeshBuilder& b) {
    const float step = 2.0f * std::numbers::pi_v<float> / kRoundSegments;
    for (int i = 0; i < kRoundSegments; ++i) {
        const float a0 = step * static_cast<float>(i);
        const float a1 = step * static_cast<float>(i + 1);
        const glm::vec3 n0(std::cos(a0), 0.0f, std::sin(a0));
        const glm::vec3 n1(std::cos(a1), 0.0f, std::sin(a1));
        b.SmoothQuad({OnCircle(a0, -0.5f), OnCircle(a0, 0.5f), OnCircle(a1, 0.5f), OnCircle(a1, -0.5f)},
                     {n0, n0, n1, n1});
        for (float y : {-0.5f, 0.5f}) {
            b.Triangle({0.0f, y, 0.0f}, OnCircle(a0, y), OnCircle(a1, y), {0.0f, y * 2.0f, 0.0f});
        }
    }
}

// Points are computed on a sphere of radius 1, where position and normal are the same vector, and
// halved only for the position. Ring 0 is the top pole, ring 12 the bottom one.
void BuildSphere(MeshBuilder& b) {
    const float pi = std::numbers::pi_v<float>;
    auto point = [pi](int ring, int segment) {
        const float polar = pi * static_cast<float>(ring) / kSphereRings;
        const float around = 2.0f * pi * static_cast<float>(segment) / kRoundSegments;
        return glm::vec3(std::sin(polar) * std::cos(around), std::cos(polar),
                         std::sin(polar) * std::sin(around));
    };
    for (int ring = 0; ring < kSphereRings; ++ring) {
        for (int segment = 0; segment < kRoundSegments; ++segment) {
            const glm::vec3 n[4] = {point(ring, segment), point(ring + 1, segment),
                                    point(ring + 1, segment + 1), point(ring, segment + 1)};
            // In the last ring corners 1 and 2 coincide, so the cross product SmoothQuad tests
            // would be about zero and could not tell which way to turn. The single triangle takes
            // one flat normal, the sum of its corners.
            if (ring == 0 || ring == kSphereRings - 1) {
                // At the poles two corners meet: one triangle.
                const glm::vec3 a = ring == 0 ? n[0] : n[1];
                const glm::vec3 c = ring == 0 ? n[1] : n[0];
                const glm::vec3 d = ring == 0 ? n[2] : n[3];
                b.Triangle(a * 0.5f, c * 0.5f, d * 0.5f, a + c + d);
                continue;
            }
            b.SmoothQuad({n[0] * 0.5f, n[1] * 0.5f, n[2] * 0.5f, n[3] * 0.5f}, n);
        }
    }
}

// Faces -z, towards a viewer looking along +z.
void BuildQuad(MeshBuilder& b) {
    b.Quad({-0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {0.5f, -0.5f, 0.0f},
           {0.0f, 0.0f, -1.0f});
}

// The ridge runs along z at the top. The slopes' normals follow from the profile: the left edge
// rises by (0.5, 1), and (-1, 0.5) is at right angles to it, as -0.5 + 0.5 = 0.
void BuildPrism(MeshBuilder& b) {
    const glm::vec3 left(-0.5f, -0.5f, 0.0f);
    const glm::vec3 ridge(0.0f, 0.5f, 0.0f);
    const glm::vec3 right(0.5f, -0.5f, 0.0f);
    const glm::vec3 front(0.0f, 0.0f, -0.5f);
    const glm::vec3 back(0.0f, 0.0f, 0.5f);
    b.Triangle(left + front, ridge + front, right + front, {0.0f, 0.0f, -1.0f});
    b.Triangle(left + back, ridge + back, right + back, {0.0f, 0.0f, 1.0f});
    b.Quad(left + front, left + back, right + back, right + front, {0.0f, -1.0f, 0.0f});
    b.Quad(left + front, ridge + front, ridge + back, left + back,
           glm::normalize(glm::vec3(-1.0f, 0.5f, 0.0f)));
    b.Quad(right + front, right + back, ridge + back, ridge + front,
           glm::normalize(glm::vec3(1.0f, 0.5f, 0.0f)));
}

// Lies flat at y = 0, facing up and pointing along +z: a shaft 0.3 wide up to z = 0.1, then a head
// 0.8 wide with its tip at 0.5.
void BuildArrow(MeshBuilder& b) {
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    b.Quad({-0.15f, 0.0f, -0.5f}, {-0.15f, 0.0f, 0.1f}, {0.15f, 0.0f, 0.1f}, {0.15f, 0.0f, -0.5f}, up);
    b.Triangle({-0.4f, 0.0f, 0.1f}, {0.0f, 0.0f, 0.5f}, {0.4f, 0.0f, 0.1f}, up);
}

void BuildCone(MeshBuilder& b) {
    const float step = 2.0f * std::numbers::pi_v<float> / kConeSegments;
    const glm::vec3 apex(0.0f, 0.5f, 0.0f);
    const glm::vec3 middle(0.0f, -0.5f, 0.0f);
    for (int i = 0; i < kConeSegments; ++i) {
        const glm::vec3 p0 = OnCircle(step * static_cast<float>(i), -0.5f);
        const glm::vec3 p1 = OnCircle(step * static_cast<float>(i + 1), -0.5f);
        const glm::vec3 side = (p0 + p1) * 0.5f;
        // A cone of radius 0.5 and height 1 has a normal that rises half as much as it goes out.
        // `side` is about 0.48 long, so 0.25 up is close to that.
        b.Triangle(p0, apex, p1, {side.x, 0.25f, side.z});  // out and up, as the side leans in
        b.Triangle(middle, p0, p1, {0.0f, -1.0f, 0.0f});
    }
}

}  // namespace

// The match is exact, including case: "Box" is found, "box" gives None.
Mesh::PrimitiveType Mesh::PrimitiveFromName(std::string_view name) {
    for (const PrimitiveName& entry : kPrimitiveNames) {
        if (entry.Name == name) {
            return entry.Type;
        }
    }
    return PrimitiveType::None;
}

// None gives a mesh without triangles or a name, not nullptr. A new shape needs a case here and an
// entry in kPrimitiveNames, or it can't be found by name.
std::unique_ptr<Mesh> Mesh::CreatePrimitive(PrimitiveType type) {
    auto mesh = std::make_unique<Mesh>();
    MeshBuilder builder;
    switch (type) {
        case PrimitiveType::None:
            break;
        case PrimitiveType::Box:
            BuildBox(builder);
            break;
        case PrimitiveType::Cylinder:
            BuildCylinder(builder);
            break;
        case PrimitiveType::Sphere:
            BuildSphere(builder);
            break;
        case PrimitiveType::Quad:
            BuildQuad(builder);
            break;
        case PrimitiveType::Prism:
            BuildPrism(builder);
            break;
        case PrimitiveType::Arrow:
            BuildArrow(builder);
            break;
        case PrimitiveType::Cone:
            BuildCone(builder);
            break;
    }
    builder.Into(*mesh);
    for (const PrimitiveName& entry : kPrimitiveNames) {
        if (entry.Type == type) {
            mesh->SetName(std::string(entry.Name));
        }
    }
    return mesh;
}

// The bounds are not visited; OnAfterDeserialize derives them from the vertices.
void Mesh::Fields(FieldVisitor& visitor) {
    Asset::Fields(visitor);
    visitor("_primitive", _primitive);
    visitor("_vertices", _vertices);
    visitor("_normals", _normals);
    visitor("_uv", _uv);
    visitor("_triangles", _triangles);
    visitor("_submeshes", _submeshes);
}

void Mesh::OnAfterDeserialize() {
    const std::string source = Path().empty() ? std::string("A mesh") : "Mesh '" + Path() + "'";
    if (!_primitive.empty()) {
        const PrimitiveType type = PrimitiveFromName(_primitive);
        if (type == PrimitiveType::None) {
            Log::Error(
                "{}: '{}' is not a built-in shape (Box, Cylinder, Sphere, Quad, Prism, Arrow, Cone); it "
                "draws "
                "nothing",
                source, _primitive);
            SetGeometry({}, {});
            return;
        }
        std::unique_ptr<Mesh> generated = CreatePrimitive(type);
        // Replaces whatever lists and submeshes the asset carried as well. The generated mesh is
        // only a source to copy from and its name is not taken over.
        SetGeometry(generated->_vertices, generated->_triangles, generated->_normals, generated->_uv);
        return;
    }
    // Has to come before the default submesh is added, because the check empties the submesh list
    // when a range is bad, and the mesh is then drawn as one.
    CheckAuthoredLists(source);
    if (_submeshes.empty()) {
        _submeshes.push_back({0, static_cast<int32_t>(_triangles.size())});
    }
    RecalculateBounds();
}

// Describes the first problem found, or returns an empty string when the indices are usable. With
// 4 vertices, index 3 passes and index 4 is reported.
std::string Mesh::TriangleError() const {
    if (_triangles.size() % 3 != 0) {
        return fmt::format("{} triangle indices do not make whole triangles", _triangles.size());
    }
    for (std::size_t i = 0; i < _triangles.size(); ++i) {
        const int32_t index = _triangles[i];
        if (index < 0 || static_cast<std::size_t>(index) >= _vertices.size()) {
            return fmt::format("triangle index {} at {} names no vertex of the {}", index, i,
                               _vertices.size());
        }
    }
    return {};
}

void Mesh::CheckAuthoredLists(const std::string& source) {
    if (const std::string error = TriangleError(); !error.empty()) {
        Log::Error("{}: {}; it draws nothing", source, error);
        _triangles.clear();
        // The ranges referred to the triangles just dropped; left in place, they would be reported
        // as a second error below.
        _submeshes.clear();
    }
    if (!_normals.empty() && _normals.size() != _vertices.size()) {
        Log::Error("{}: {} normals for {} vertices; the normals are dropped", source, _normals.size(),
                   _vertices.size());
        _normals.clear();
    }
    if (!_uv.empty() && _uv.size() != _vertices.size()) {
        Log::Error("{}: {} texture coordinates for {} vertices; they are dropped", source, _uv.size(),
                   _vertices.size());
        _uv.clear();
    }
    for (const Submesh& submesh : _submeshes) {
        // Negative values are ruled out first, so the casts keep the values and the sum can't
        // overflow. With 9 indices, 3+6 passes, while 6+6 runs past the end and 1+3 starts inside
        // a triangle.
        if (submesh.Start < 0 || submesh.Count < 0 || submesh.Start % 3 != 0 || submesh.Count % 3 != 0 ||
            static_cast<size_t>(submesh.Start) + static_cast<size_t>(submesh.Count) > _triangles.size()) {
            Log::Error("{}: submesh {}+{} is not a whole range of triangles; the mesh is drawn as one",
                       source, submesh.Start, submesh.Count);
            _submeshes.clear();
            // The loop must end here, as clearing the list invalidates its iterators.
            break;
        }
    }
}

// Bad indices are logged and give nullptr in every build, whereas SetGeometry only asserts, so
// callers must check the result. The mesh has no normals or texture coordinates.
std::unique_ptr<Mesh> Mesh::Create(std::vector<glm::vec3> vertices, std::vector<int32_t> triangles) {
    auto mesh = std::make_unique<Mesh>();
    mesh->_vertices = std::move(vertices);
    mesh->_triangles = std::move(triangles);
    if (const std::string error = mesh->TriangleError(); !error.empty()) {
        Log::Error("A mesh cannot be made: {}", error);
        return nullptr;
    }
    mesh->_submeshes.assign(1, {0, static_cast<int32_t>(mesh->_triangles.size())});
    mesh->RecalculateBounds();
    return mesh;
}

void Mesh::SetGeometry(std::vector<glm::vec3> vertices, std::vector<int32_t> triangles,
                       std::vector<glm::vec3> normals, std::vector<glm::vec2> uv) {
    // The asserts read the parameters, so they must stay above the moves. They vanish under
    // NDEBUG: callers must pass valid indices, and normals and texture coordinates that are either
    // empty or one per vertex.
    assert(triangles.size() % 3 == 0);
    assert(std::all_of(triangles.begin(), triangles.end(), [&vertices](int32_t i) {
        return i >= 0 && static_cast<size_t>(i) < vertices.size();
    }));
    _vertices = std::move(vertices);
    _triangles = std::move(triangles);
    _normals = std::move(normals);
    _uv = std::move(uv);
    _submeshes.assign(1, {0, static_cast<int32_t>(_triangles.size())});
    RecalculateBounds();
}

// Must follow every change of the vertices. Vertices that no triangle uses count too.
void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _boundsMin = _boundsMax = glm::vec3(0.0f);
        return;
    }
    // Starting from a vertex instead of zero keeps the box tight: x values of 2 and 5 give 2..5,
    // not 0..5.
    _boundsMin = _boundsMax = _vertices.front();
    for (const glm::vec3& v : _vertices) {
        _boundsMin = glm::min(_boundsMin, v);
        _boundsMax = glm::max(_boundsMax, v);
    }
}

}  // namespace Engine
