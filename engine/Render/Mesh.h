#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Resources/Asset.h"
#include "engine/Serialization/FieldVisitor.h"

namespace Engine {

// A shape to draw: vertex positions and triangles, three vertex indices each, counter-clockwise
// seen from the front. The renderer shades each triangle flat, so no normals are kept.
//
// File format: {"$type": "Mesh", "Vertices": [{"x": 0, "y": 0, "z": 0}, ...], "Triangles": [0, 1, 2, ...]}
class Mesh final : public Asset {
  public:
    // nullptr, with one logged error, when the triangles do not come in threes or name a vertex that
    // does not exist.
    static std::unique_ptr<Mesh> Create(std::vector<glm::vec3> vertices, std::vector<std::int32_t> triangles);

    Mesh() = default;

    std::string_view TypeName() const override { return "Mesh"; }
    void Fields(FieldVisitor& v) override {
        v("Vertices", _vertices);
        v("Triangles", _triangles);
    }
    // A file whose triangles are broken keeps its vertices and draws nothing, with one error.
    void OnAfterDeserialize() override;

    const std::vector<glm::vec3>& Vertices() const { return _vertices; }
    const std::vector<std::int32_t>& Triangles() const { return _triangles; }
    std::size_t TriangleCount() const { return _triangles.size() / 3; }

  private:
    // The reason the triangles are unusable, or empty when they are fine.
    std::string TriangleError() const;

    std::vector<glm::vec3> _vertices;
    std::vector<std::int32_t> _triangles;
};

}  // namespace Engine
