#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/Render/DrawList.h"

namespace Engine {

class Camera;
class MeshRenderer;
class ParticleSystem;

// Turns what the camera sees into the scene layer of a draw list: the triangles of every enabled
// mesh renderer and the particles of every enabled particle system, projected by the orthographic
// camera and painted back to front.
//
// - Culling: a renderer whose bounds lie off the view is skipped whole; a triangle is dropped when it
//   faces away from the camera (its corners wind anticlockwise on the screen; mirrored objects the
//   other way round), when it lies wholly off the screen, or wholly nearer than the near plane or
//   farther than the far plane.
// - Shading: flat, one light for the whole scene. A face gets Ambient of its colour in full shadow and
//   all of it when it faces the light squarely; the material's emission is added on top. Particles are
//   not shaded.
// - Order: by the material's render queue (lower first), then object by object from far to near (by
//   the depth of a renderer's centre; each particle on its own), and within an object from far to
//   near (by the depth of a triangle's centre), then in the order the triangles were made (a
//   renderer's extra materials paint over its earlier ones). Whole objects in turn keep the faces of
//   one from cutting into the faces of its neighbour (a roof and the house under it), which a sort of
//   all triangles by their centres does. The background queue lies flat on the ground (roads,
//   plates, glows): there an object paints over those whose centre lies lower (world y), whatever
//   their depths. Opaque and see-through triangles share one order, since nothing else hides what
//   lies behind.
//
// The builder keeps its working memory, so a warm frame allocates nothing.
class SceneDrawListBuilder {
  public:
    // The direction the light travels, in world space (normalised on use): from above, a little from
    // the camera's left and from behind it, so tops are brightest and sides differ.
    glm::vec3 LightDirection() const { return _lightDirection; }
    void SetLightDirection(glm::vec3 direction) { _lightDirection = direction; }
    // 0..1: the share of a colour a face in full shadow keeps.
    float Ambient() const { return _ambient; }
    void SetAmbient(float ambient) { _ambient = ambient; }

    // Appends the scene as `camera` sees it on a screen of Screen::Width × Screen::Height pixels.
    void Build(const Camera& camera, DrawList& list);

  private:
    struct SortKey {
        std::int32_t Queue;
        float Order;           // the object's place: its depth, or on the ground minus its height
        std::uint32_t Object;  // in the order met, so that an object's triangles stay together
        float Depth;           // the triangle's own
        std::uint32_t Index;   // into _triangles, in the order made
    };
    // Where a renderer (or a particle) stands: the depth of its centre in front of the camera, the
    // height of its centre above the ground (world y), its number in this frame.
    struct Place {
        float Depth;
        float Height;
        std::uint32_t Object;
    };
    struct PendingTriangle {
        DrawVertex Corners[3];
        const Texture* Image;
        BlendMode Blend;
    };
    struct View;

    void AddRenderer(const View& view, const MeshRenderer& renderer);
    void AddParticles(const View& view, const ParticleSystem& system);
    // Adds one triangle given in camera space, unless it is culled; returns its index in _triangles,
    // or -1.
    std::int32_t Push(const View& view, const Place& place, const glm::vec3 (&corners)[3],
                      const glm::vec2 (&uv)[3], Color32 color, std::int32_t queue, const Texture* texture,
                      BlendMode blend);

    glm::vec3 _lightDirection{0.35f, -1.0f, 0.5f};
    float _ambient = 0.55f;

    std::vector<glm::vec3> _cameraSpace;       // the current renderer's vertices
    std::vector<std::int32_t> _slotTriangles;  // what a renderer's last material slot added
    std::vector<PendingTriangle> _triangles;
    std::vector<SortKey> _keys;
    std::uint32_t _objects = 0;
};

}  // namespace Engine
