#include "engine/Render/Mesh.h"

#include <fmt/core.h>

#include "engine/Core/Log.h"

namespace Engine {

std::unique_ptr<Mesh> Mesh::Create(std::vector<glm::vec3> vertices, std::vector<std::int32_t> triangles) {
    auto mesh = std::make_unique<Mesh>();
    mesh->_vertices = std::move(vertices);
    mesh->_triangles = std::move(triangles);
    if (const std::string error = mesh->TriangleError(); !error.empty()) {
        Log::Error("A mesh cannot be made: {}", error);
        return nullptr;
    }
    return mesh;
}

void Mesh::OnAfterDeserialize() {
    if (const std::string error = TriangleError(); !error.empty()) {
        Log::Error("Mesh '{}': {}; it draws nothing", Path(), error);
        _triangles.clear();
    }
}

std::string Mesh::TriangleError() const {
    if (_triangles.size() % 3 != 0) {
        return fmt::format("{} triangle indices do not make whole triangles", _triangles.size());
    }
    for (std::size_t i = 0; i < _triangles.size(); ++i) {
        const std::int32_t index = _triangles[i];
        if (index < 0 || static_cast<std::size_t>(index) >= _vertices.size()) {
            return fmt::format("triangle index {} at {} names no vertex of the {}", index, i,
                               _vertices.size());
        }
    }
    return {};
}

}  // namespace Engine
