#pragma once

#include <cstdint>
#include <string_view>

#include "engine/Core/Color.h"
#include "engine/Core/Ref.h"
#include "engine/Render/BlendMode.h"
#include "engine/Render/Texture.h"
#include "engine/Resources/Asset.h"

namespace Engine {

// How a surface looks: a colour, an optional texture multiplied by it, how it blends, and an emitted
// colour that light does not dim (lit windows, light volumes). Materials are shared assets
// (assets/Materials/*.json, "$type": "Material"): renderers swap whole materials rather than change
// one in place.
//
// Drawing has no depth buffer: the draw list paints triangles back to front. The render queue is
// sorted before depth, so flat things that everything stands on (ground, road tiles) draw first with
// a lower queue; everything else keeps the default and is sorted by depth, opaque and see-through
// alike.
class Material final : public Asset {
  public:
    static constexpr int32_t kBackgroundQueue = 1000;  // ground and road tiles
    static constexpr int32_t kGeometryQueue = 2000;    // the default

    Material() = default;
    std::string_view TypeName() const override { return "Material"; }
    // "_color", "_texture", "_blendMode", "_emission", "_renderQueue".
    void Fields(FieldVisitor& visitor) override;

    Engine::Color Color() const { return _color; }
    void SetColor(Engine::Color color) { _color = color; }
    // nullptr when the material has none (or it is gone).
    Texture* MainTexture() const { return _texture.Get(); }
    void SetMainTexture(Texture* texture) { _texture = texture; }
    Engine::BlendMode BlendMode() const { return _blendMode; }
    void SetBlendMode(Engine::BlendMode mode) { _blendMode = mode; }
    // Added to the lit colour (alpha ignored); black emits nothing.
    Engine::Color Emission() const { return _emission; }
    void SetEmission(Engine::Color emission) { _emission = emission; }
    int32_t RenderQueue() const { return _renderQueue; }
    void SetRenderQueue(int32_t queue) { _renderQueue = queue; }

    // Unknown blend modes (a damaged asset) fall back to opaque, with one error.
    void OnAfterDeserialize() override;

  private:
    Engine::Color _color = Engine::Color::White();
    Ref<Texture> _texture;
    Engine::BlendMode _blendMode = Engine::BlendMode::Opaque;
    Engine::Color _emission = Engine::Color::Black();
    int32_t _renderQueue = kGeometryQueue;
};

}  // namespace Engine
