#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Resources/Asset.h"

namespace Engine {

// Triangles to draw: vertex positions in local space, with per-vertex normals and texture
// coordinates (both optional), and index triples. A triangle (a, b, c) shows its front where
// (b − a) × (c − a) points; with the scene's left-handed axes its corners run clockwise as seen from
// the front. The triangles may be split into submeshes, one per material of the renderer; without an
// authored split the whole mesh is one submesh.
//
// File format: {"$type": "Mesh", "_vertices": [{"x": 0, "y": 0, "z": 0}, ...], "_triangles": [0, 1, 2, ...]},
// optionally "_normals" and "_uv" (one per vertex) and "_submeshes" ([{"Start": 0, "Count": 6}, ...]).
//
// The built-in shapes are generated in code and reached by name as assets: "Primitives/Box",
// "Primitives/Cylinder", "Primitives/Sphere", "Primitives/Quad", "Primitives/Prism",
// "Primitives/Arrow" and "Primitives/Cone" (each asset file names its shape in "_primitive"). Every one of
// them fits the unit cube around the origin:
// - Box: the unit cube.
// - Cylinder: radius 0.5 around the y axis, from y -0.5 to 0.5, capped.
// - Sphere: radius 0.5.
// - Quad: a unit square in the xy plane facing -z (towards a camera that looks along +z).
// - Prism: a roof: a triangle in the xy plane (base at y -0.5, ridge at y 0.5) extruded along z.
// - Arrow: a flat arrow lying in the xz plane, facing up, pointing along +z.
// - Cone: radius 0.5 at its base (y -0.5) narrowing to a point at y 0.5, capped, in 12 facets.
class Mesh final : public Asset {
  public:
    enum class PrimitiveType : int32_t {
        None = 0,
        Box = 1,
        Cylinder = 2,
        Sphere = 3,
        Quad = 4,
        Prism = 5,
        Arrow = 6,
        Cone = 7
    };

    // A range of the index list: `Count` indices (a multiple of three) from `Start`.
    struct Submesh {
        int32_t Start = 0;
        int32_t Count = 0;

        template <class V>
        void Fields(V& v) {
            v("Start", Start);
            v("Count", Count);
        }
    };

    Mesh() = default;
    // A mesh of these triangles (one submesh, no normals or texture coordinates); nullptr, with one
    // logged error, when the triangles do not come in threes or name a vertex that does not exist.
    static std::unique_ptr<Mesh> Create(std::vector<glm::vec3> vertices, std::vector<int32_t> triangles);
    static std::unique_ptr<Mesh> CreatePrimitive(PrimitiveType type);
    // The shape of a primitive name ("Box"); None for an unknown name.
    static PrimitiveType PrimitiveFromName(std::string_view name);

    std::string_view TypeName() const override { return "Mesh"; }
    // "_primitive" (a built-in shape's name: the mesh is generated and the lists below are ignored),
    // "_vertices", "_normals", "_uv", "_triangles", "_submeshes".
    void Fields(FieldVisitor& visitor) override;
    // Generates a named primitive, and checks authored lists: broken triangles leave the mesh its
    // vertices and nothing to draw, normals or texture coordinates that do not match the vertices are
    // dropped, a bad submesh split draws the mesh as one; one error each.
    void OnAfterDeserialize() override;

    const std::vector<glm::vec3>& Vertices() const { return _vertices; }
    const std::vector<glm::vec3>& Normals() const { return _normals; }  // empty, or one per vertex
    const std::vector<glm::vec2>& Uv() const { return _uv; }            // empty, or one per vertex
    const std::vector<int32_t>& Triangles() const { return _triangles; }
    std::size_t TriangleCount() const { return _triangles.size() / 3; }
    int SubmeshCount() const { return static_cast<int>(_submeshes.size()); }
    const Submesh& GetSubmesh(int index) const { return _submeshes[static_cast<size_t>(index)]; }

    // Replaces the geometry (one submesh); indices must lie inside `vertices` (asserted).
    void SetGeometry(std::vector<glm::vec3> vertices, std::vector<int32_t> triangles,
                     std::vector<glm::vec3> normals = {}, std::vector<glm::vec2> uv = {});

    // The local bounds of the vertices.
    glm::vec3 BoundsMin() const { return _boundsMin; }
    glm::vec3 BoundsMax() const { return _boundsMax; }

  private:
    void RecalculateBounds();
    // Why the triangles are unusable, or empty when they are fine.
    std::string TriangleError() const;
    void CheckAuthoredLists(const std::string& source);

    std::string _primitive;
    std::vector<glm::vec3> _vertices;
    std::vector<glm::vec3> _normals;
    std::vector<glm::vec2> _uv;
    std::vector<int32_t> _triangles;
    std::vector<Submesh> _submeshes;
    glm::vec3 _boundsMin{0.0f};
    glm::vec3 _boundsMax{0.0f};
};

}  // namespace Engine
