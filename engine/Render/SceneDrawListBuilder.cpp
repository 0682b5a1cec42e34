/*
 * Turns the enabled mesh renderers and particle systems into sorted screen triangles for a draw
 * list. Build captures the camera and light in a View; AddRenderer and AddParticles then work in
 * camera space and hand triangles to Push, which culls them, projects them to pixels and appends
 * the triangle and its sort key to two vectors in step. The sort moves the keys and leaves
 * _triangles alone, so an index returned by Push stays good for the whole Build. AddRenderer
 * relies on that when it recolours triangles it pushed for an earlier material slot.
 */
#include "engine/Render/SceneDrawListBuilder.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_access.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include "engine/Render/Camera.h"
#include "engine/Render/Material.h"
#include "engine/Render/MeshRenderer.h"
#include "engine/Render/ParticleSystem.h"
#include "engine/Scene/GameObject.h"

namespace Engine {

// The camera and light as one Build call sees them, worked out once and shared by the steps below.
// Camera-space z grows away from the camera: depths are compared directly with Near and Far.
struct SceneDrawListBuilder::View {
    glm::mat4 WorldToCamera{1.0f};
    float HalfWidth = 1.0f;  // world units from the centre of the view to its right edge
    float HalfHeight = 1.0f;
    float PixelWidth = 1.0f;
    float PixelHeight = 1.0f;
    float Near = 0.0f;
    float Far = 0.0f;
    glm::vec3 TowardsLight{0.0f, 1.0f, 0.0f};  // camera space, unit length
    float Ambient = 0.0f;

    // Drops z, as an orthographic view needs no perspective division, and keeps y pointing up.
    // With HalfWidth 8 and PixelWidth 1600, x = 4 gives (4 / 16 + 0.5) * 1600 = 1200. Points off
    // the view land outside 0..PixelWidth, which Push tests for.
    glm::vec2 ToPixel(glm::vec3 p) const {
        return {(p.x / (2.0f * HalfWidth) + 0.5f) * PixelWidth,
                (p.y / (2.0f * HalfHeight) + 0.5f) * PixelHeight};
    }
};

namespace {

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The opaque colour of `over` painted with `blend` on top of `under`, as the screen would show it.
Color32 Mix(Color32 under, Color32 over, BlendMode blend) {
    const Color below = under.ToColor();
    const Color above = over.ToColor();
    // `under` counts as opaque, so its alpha plays no part in the blends. With 0.2 below, 1.0
    // above and alpha 0.25, Transparent gives 0.2 + 0.8 * 0.25 = 0.4 and Additive gives 0.2 + 0.25
    // = 0.45.
    switch (blend) {
        case BlendMode::Opaque:
            return {over.r, over.g, over.b, 255};
        case BlendMode::Transparent:
            return Color32::From({below.r + (above.r - below.r) * above.a,
                                  below.g + (above.g - below.g) * above.a,
                                  below.b + (above.b - below.b) * above.a, 1.0f});
        case BlendMode::Additive:
            return Color32::From({below.r + above.r * above.a, below.g + above.g * above.a,
                                  below.b + above.b * above.a, 1.0f});
    }
    return under;
}

}  // namespace

void SceneDrawListBuilder::Build(const Camera& camera, DrawList& list) {
    View view;
    view.WorldToCamera = camera.WorldToCameraMatrix();
    view.HalfHeight = camera.OrthographicSize();
    view.HalfWidth = camera.OrthographicSize() * camera.Aspect();
    view.PixelWidth = static_cast<float>(camera.PixelWidth());
    view.PixelHeight = static_cast<float>(camera.PixelHeight());
    view.Near = camera.NearClipPlane();
    view.Far = camera.FarClipPlane();
    // A zero vector has no direction to normalise, so it falls back to light falling straight
    // down.
    const glm::vec3 light =
        glm::length(_lightDirection) > 0.0f ? glm::normalize(_lightDirection) : glm::vec3(0, -1, 0);
    // The mat3 leaves out the camera's position, which must not bend a direction. The sign flips
    // because _lightDirection is the way the light travels, while the dot product in the shading
    // needs the way back to it.
    view.TowardsLight = -(glm::mat3(view.WorldToCamera) * light);
    view.Ambient = std::clamp(_ambient, 0.0f, 1.0f);

    _triangles.clear();
    _keys.clear();
    // Object numbers have to be distinct within one frame, so the count restarts here and then
    // runs on from the renderers into the particles.
    _objects = 0;
    for (const MeshRenderer* renderer : MeshRenderer::Enabled()) {
        AddRenderer(view, *renderer);
    }
    // Coming after the renderers gives particles higher object numbers, so they paint over a
    // renderer that ties with them in queue and order.
    for (const ParticleSystem* system : ParticleSystem::Enabled()) {
        AddParticles(view, *system);
    }
    // Object is compared before Depth so that two objects with an equal Order do not interleave
    // their triangles. Index settles the remaining ties, which std::sort would leave in
    // unspecified order: two material slots drawing the same triangle have equal depths, and the
    // later slot must paint last.
    std::sort(_keys.begin(), _keys.end(), [](const SortKey& a, const SortKey& b) {
        if (a.Queue != b.Queue) {
            return a.Queue < b.Queue;
        }
        if (a.Order != b.Order) {
            return a.Order > b.Order;
        }
        if (a.Object != b.Object) {
            return a.Object < b.Object;
        }
        if (a.Depth != b.Depth) {
            return a.Depth > b.Depth;
        }
        return a.Index < b.Index;
    });
    for (const SortKey& key : _keys) {
        const PendingTriangle& triangle = _triangles[key.Index];
        list.AddTriangle(triangle.Corners[0], triangle.Corners[1], triangle.Corners[2], triangle.Image,
                         triangle.Blend);
    }
}

void SceneDrawListBuilder::AddRenderer(const View& view, const MeshRenderer& renderer) {
    const Mesh* mesh = renderer.GetMesh();
    // A mesh without submeshes has to stop here, since the clamp to SubmeshCount() - 1 further
    // down would give -1.
    if (mesh == nullptr || mesh->Vertices().empty() || mesh->SubmeshCount() == 0) {
        return;
    }
    const glm::mat4& localToWorld = renderer.GetTransform().LocalToWorldMatrix();
    const glm::mat4 localToCamera = view.WorldToCamera * localToWorld;

    // The whole renderer off the view: nothing to do.
    glm::vec3 low(std::numeric_limits<float>::max());
    // lowest() and not min(), which for float is the smallest positive value and would spoil a box
    // lying wholly at negative coordinates.
    glm::vec3 high(std::numeric_limits<float>::lowest());
    // The three bits of `corner` choose maximum or minimum per axis: 5 (binary 101) takes maximum
    // x, minimum y and maximum z. All eight are needed because a rotation can make any of them the
    // outermost.
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local((corner & 1) != 0 ? mesh->BoundsMax().x : mesh->BoundsMin().x,
                              (corner & 2) != 0 ? mesh->BoundsMax().y : mesh->BoundsMin().y,
                              (corner & 4) != 0 ? mesh->BoundsMax().z : mesh->BoundsMin().z);
        const glm::vec3 p(localToCamera * glm::vec4(local, 1.0f));
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    // The box around the turned corners may be larger than the mesh, so a renderer that passes
    // here can still lose its triangles one by one in Push.
    if (high.x < -view.HalfWidth || low.x > view.HalfWidth || high.y < -view.HalfHeight ||
        low.y > view.HalfHeight || high.z < view.Near || low.z > view.Far) {
        return;
    }
    const glm::vec3 centre = (mesh->BoundsMin() + mesh->BoundsMax()) * 0.5f;
    const Place place{(low.z + high.z) * 0.5f, glm::vec3(localToWorld * glm::vec4(centre, 1.0f)).y,
                      _objects++};

    const std::vector<glm::vec3>& vertices = mesh->Vertices();
    _cameraSpace.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        _cameraSpace[i] = glm::vec3(localToCamera * glm::vec4(vertices[i], 1.0f));
    }
    // A mirrored object turns its faces inside out: wind them back.
    const bool mirrored = glm::determinant(glm::mat3(localToWorld)) < 0.0f;
    const std::vector<int32_t>& indices = mesh->Triangles();
    const std::vector<glm::vec2>& uvs = mesh->Uv();

    // The triangles the previous material slot added (-1: culled), while they are plain opaque
    // colour: a look painted over the same triangles next, without a texture, is mixed into their
    // colour instead of painted again. The picture is the same; see-through paint costs far more.
    int previousSubmesh = -1;
    bool previousPlain = false;
    std::int32_t previousQueue = 0;
    for (int slot = 0; slot < renderer.MaterialCount(); ++slot) {
        const Material* material = renderer.Materials()[static_cast<size_t>(slot)].Get();
        if (material == nullptr) {
            previousSubmesh = -1;
            continue;
        }
        // Slots beyond the last submesh draw the last one again: with one submesh and three
        // materials, all three slots paint submesh 0. That is how a later slot comes to lie over
        // the same triangles.
        const int submeshIndex = std::min(slot, mesh->SubmeshCount() - 1);
        const Mesh::Submesh& submesh = mesh->GetSubmesh(submeshIndex);
        const Color base = material->Color();
        const Color emission = material->Emission();
        const bool opaque = material->BlendMode() == BlendMode::Opaque;
        const bool plain = material->MainTexture() == nullptr;
        // The queue must match too: in another queue the second layer would be painted at a
        // different time, possibly with other objects in between, and could not be folded into the
        // first.
        const bool mixIn = submeshIndex == previousSubmesh && previousPlain && plain &&
                           material->RenderQueue() == previousQueue;
        if (!mixIn) {
            _slotTriangles.clear();
        }
        std::size_t slotTriangle = 0;
        // Stops before an incomplete triple at the end of the submesh. slotTriangle counts culled
        // triangles as well, to stay in step with _slotTriangles.
        for (int32_t t = submesh.Start; t + 2 < submesh.Start + submesh.Count; t += 3, ++slotTriangle) {
            // The layer below is opaque, so Push dropped this triangle for its position or
            // winding, not its colour. The same corners would be dropped again.
            if (mixIn && _slotTriangles[slotTriangle] < 0) {
                continue;
            }
            int32_t index[3] = {indices[static_cast<size_t>(t)], indices[static_cast<size_t>(t + 1)],
                                indices[static_cast<size_t>(t + 2)]};
            // Done before the normal is taken, so that both the shading and the winding test in
            // Push see the corrected face.
            if (mirrored) {
                std::swap(index[1], index[2]);
            }
            const glm::vec3 corners[3] = {_cameraSpace[static_cast<size_t>(index[0])],
                                          _cameraSpace[static_cast<size_t>(index[1])],
                                          _cameraSpace[static_cast<size_t>(index[2])]};
            // For a front face this points back towards the camera (negative z). A triangle
            // without area has length 0 and is given no light rather than divided by zero.
            const glm::vec3 normal = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
            const float length = glm::length(normal);
            const float facing =
                length > 0.0f ? std::max(0.0f, glm::dot(normal / length, view.TowardsLight)) : 0.0f;
            // With Ambient 0.55 and facing 0.5 this is 0.55 + 0.45 * 0.5 = 0.775; it stays between
            // Ambient and 1.
            const float shade = view.Ambient + (1.0f - view.Ambient) * facing;
            const Color lit{base.r * shade + emission.r, base.g * shade + emission.g,
                            base.b * shade + emission.b, opaque ? 1.0f : base.a};
            if (mixIn) {
                PendingTriangle& under = _triangles[static_cast<size_t>(_slotTriangles[slotTriangle])];
                // Shading is flat, so the first corner's colour stands for the whole triangle.
                const Color32 mixed = Mix(under.Corners[0].Color, Color32::From(lit), material->BlendMode());
                for (DrawVertex& corner : under.Corners) {
                    corner.Color = mixed;
                }
                continue;
            }
            glm::vec2 uv[3] = {};
            if (!uvs.empty()) {
                for (int k = 0; k < 3; ++k) {
                    uv[k] = uvs[static_cast<size_t>(index[k])];
                }
            }
            _slotTriangles.push_back(Push(view, place, corners, uv, Color32::From(lit),
                                          material->RenderQueue(), material->MainTexture(),
                                          material->BlendMode()));
        }
        // A mixed-in slot leaves these values alone: the triangles it recoloured are still opaque
        // and untextured, so a third slot over the same submesh can be mixed in as well.
        if (!mixIn) {
            previousSubmesh = submeshIndex;
            previousPlain = opaque && plain;
            previousQueue = material->RenderQueue();
        }
    }
}

void SceneDrawListBuilder::AddParticles(const View& view, const ParticleSystem& system) {
    if (system.ParticleCount() == 0) {
        return;
    }
    const Material* material = system.GetMaterial();
    const Color tint = material != nullptr ? material->Color() : Color::White();
    const std::int32_t queue = material != nullptr ? material->RenderQueue() : Material::kGeometryQueue;
    const Texture* texture = material != nullptr ? material->MainTexture() : nullptr;
    const BlendMode blend = material != nullptr ? material->BlendMode() : BlendMode::Transparent;
    static constexpr glm::vec2 kFirstUv[3] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    static constexpr glm::vec2 kSecondUv[3] = {{0.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    // Positions are used as world coordinates, with no transform of the system applied. Both
    // triangles of a square wind clockwise with y up, as Push demands, and share one Place, so
    // they stay together in the sort.
    for (const ParticleSystem::Particle& particle : system.Particles()) {
        // A square facing the camera, at the particle's depth.
        const glm::vec3 centre(view.WorldToCamera * glm::vec4(particle.Position, 1.0f));
        const float half = particle.Size * 0.5f;
        const glm::vec3 bottomLeft = centre + glm::vec3(-half, -half, 0.0f);
        const glm::vec3 topLeft = centre + glm::vec3(-half, half, 0.0f);
        const glm::vec3 topRight = centre + glm::vec3(half, half, 0.0f);
        const glm::vec3 bottomRight = centre + glm::vec3(half, -half, 0.0f);
        const Color32 color = Color32::From(Multiply(system.ColorOf(particle), tint));
        const Place place{centre.z, particle.Position.y, _objects++};
        Push(view, place, {bottomLeft, topLeft, topRight}, kFirstUv, color, queue, texture, blend);
        Push(view, place, {bottomLeft, topRight, bottomRight}, kSecondUv, color, queue, texture, blend);
    }
}

std::int32_t SceneDrawListBuilder::Push(const View& view, const Place& place, const glm::vec3 (&corners)[3],
                                        const glm::vec2 (&uv)[3], Color32 color, std::int32_t queue,
                                        const Texture* texture, BlendMode blend) {
    // See-through or added colour that would change nothing.
    if ((blend == BlendMode::Transparent && color.a == 0) ||
        (blend == BlendMode::Additive && (color.a == 0 || (color.r == 0 && color.g == 0 && color.b == 0)))) {
        return -1;
    }
    const glm::vec2 a = view.ToPixel(corners[0]);
    const glm::vec2 b = view.ToPixel(corners[1]);
    const glm::vec2 c = view.ToPixel(corners[2]);
    // Front faces wind clockwise on the screen; with y up that is a negative cross product. Faces seen
    // edge-on (no area) go too.
    const float winding = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    // Negated so that a NaN from a broken coordinate is dropped too. Corners (0, 0), (0, 10), (10,
    // 10) give 0 * 10 - 10 * 10 = -100 and are kept.
    if (!(winding < 0.0f)) {
        return -1;
    }
    const glm::vec2 low = glm::min(a, glm::min(b, c));
    const glm::vec2 high = glm::max(a, glm::max(b, c));
    // Tests the bounding box alone; a triangle partly off the screen goes on whole, as nothing is
    // clipped here. The depth test below treats the near and far planes the same way.
    if (high.x < 0.0f || low.x > view.PixelWidth || high.y < 0.0f || low.y > view.PixelHeight) {
        return -1;
    }
    const float nearest = std::min({corners[0].z, corners[1].z, corners[2].z});
    const float farthest = std::max({corners[0].z, corners[1].z, corners[2].z});
    if (farthest < view.Near || nearest > view.Far) {
        return -1;
    }
    const auto index = static_cast<std::uint32_t>(_triangles.size());
    _triangles.push_back({{{a, color, uv[0]}, {b, color, uv[1]}, {c, color, uv[2]}}, texture, blend});
    // Ground layers lie a hair apart, too close for their depths to order them: the higher paints
    // over the lower.
    const float order = queue <= Material::kBackgroundQueue ? -place.Height : place.Depth;
    // Build paints the larger Order first. Ground objects at heights 0.1 and 0.2 get -0.1 and
    // -0.2, so the lower one is painted first and the higher one covers it.
    _keys.push_back({queue, order, place.Object, (corners[0].z + corners[1].z + corners[2].z) / 3.0f, index});
    return static_cast<std::int32_t>(index);
}

}  // namespace Engine
