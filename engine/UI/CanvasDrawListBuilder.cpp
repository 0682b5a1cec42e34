#include "engine/UI/CanvasDrawListBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <numbers>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Platform/Screen.h"
#include "engine/Render/Camera.h"
#include "engine/Render/DrawList.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/Sprite.h"
#include "engine/Render/Texture.h"
#include "engine/Resources/Resources.h"
#include "engine/Scene/GameObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/FontMetrics.h"
#include "engine/UI/GlyphSource.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/TextLabel.h"
#include "engine/UI/TextLayout.h"

namespace Engine {
namespace {

constexpr Rect kWholeTexture{0.0f, 0.0f, 1.0f, 1.0f};
// How far a label's scale on the screen may stray from its canvas's and still count as at rest (the
// products of unit scales round a little).
constexpr float kRestTolerance = 1e-4f;

// Where a UI element's local plane lands on the screen. Both canvas kinds map it affinely (the camera
// is orthographic), so three points say it all.
struct Mapping {
    glm::vec2 Origin{0.0f};
    glm::vec2 AxisX{1.0f, 0.0f};  // screen pixels per local unit along x
    glm::vec2 AxisY{0.0f, 1.0f};

    glm::vec2 Map(glm::vec2 local) const { return Origin + AxisX * local.x + AxisY * local.y; }
    // Upright and unmirrored on the screen: text may then be placed on whole pixels.
    bool Upright() const {
        return AxisX.x > 0.0f && AxisY.y > 0.0f && std::abs(AxisX.y) < 1e-4f * AxisX.x &&
               std::abs(AxisY.x) < 1e-4f * AxisY.y;
    }
};

// Where an element's local plane lands on the screen, seen through `camera` on a world-space canvas
// (nullptr on a screen overlay); false when a world-space element lies outside the camera's depth
// range.
bool MappingOf(const Transform& transform, const Camera* camera, Mapping& mapping) {
    const glm::mat4& toWorld = transform.LocalToWorldMatrix();
    if (camera == nullptr) {
        // World space below a screen-overlay canvas is screen pixels.
        mapping.Origin = glm::vec2(toWorld[3]);
        mapping.AxisX = glm::vec2(toWorld[0]);
        mapping.AxisY = glm::vec2(toWorld[1]);
        return true;
    }
    const glm::vec3 origin = camera->WorldToScreenPoint(glm::vec3(toWorld[3]));
    const glm::vec3 alongX = camera->WorldToScreenPoint(glm::vec3(toWorld * glm::vec4(1, 0, 0, 1)));
    const glm::vec3 alongY = camera->WorldToScreenPoint(glm::vec3(toWorld * glm::vec4(0, 1, 0, 1)));
    mapping.Origin = glm::vec2(origin);
    mapping.AxisX = glm::vec2(alongX) - mapping.Origin;
    mapping.AxisY = glm::vec2(alongY) - mapping.Origin;
    return origin.z >= camera->NearClipPlane() && origin.z <= camera->FarClipPlane();
}

// The camera a canvas is seen through: the main one for a world-space canvas, none for an overlay.
// False when a world-space canvas has nothing to be seen with.
bool CameraOf(const Canvas& canvas, const Camera* mainCamera, const Camera*& camera) {
    const bool worldSpace = canvas.GetRenderMode() == Canvas::RenderMode::WorldSpace;
    camera = worldSpace ? mainCamera : nullptr;
    return !worldSpace || camera != nullptr;
}

// Screen pixels per canvas unit of a canvas at its own scale.
float PixelsPerUnitOf(const Canvas& canvas, const Camera* camera) {
    Mapping mapping;
    MappingOf(canvas.GetTransform(), camera, mapping);
    return glm::length(mapping.AxisY);
}

class Painter {
  public:
    explicit Painter(DrawList& list)
        : _list(list),
          _screenWidth(static_cast<float>(Screen::Width())),
          _screenHeight(static_cast<float>(Screen::Height())) {}

    void PaintCanvas(const Canvas& canvas, const Camera* mainCamera) {
        if (!CameraOf(canvas, mainCamera, _camera)) {
            return;  // nothing to see a world-space canvas with
        }
        _canvasPixelsPerUnit = PixelsPerUnitOf(canvas, _camera);
        Walk(canvas.GetTransform(), 1.0f);
    }

  private:
    // Draws an object and what is below it, in hierarchy order; `alpha` is the canvas groups' alpha
    // above it.
    void Walk(const Transform& transform, float alpha) {
        const GameObject& object = transform.GetGameObject();
        if (!object.ActiveSelf()) {
            return;
        }
        for (const auto& component : object.Components()) {
            if (const auto* group = dynamic_cast<const CanvasGroup*>(component.get());
                group != nullptr && group->Enabled()) {
                alpha *= group->Alpha();
            }
        }
        if (alpha <= 0.0f) {
            return;  // the whole subtree is faded out
        }
        for (const auto& component : object.Components()) {
            if (!component->Enabled()) {
                continue;
            }
            if (const auto* image = dynamic_cast<const Image*>(component.get())) {
                PaintImage(*image);
            } else if (const auto* label = dynamic_cast<const TextLabel*>(component.get())) {
                PaintLabel(*label);
            }
        }
        for (int i = 0; i < transform.ChildCount(); ++i) {
            Walk(transform.GetChild(i), alpha);
        }
    }

    // A quad given by its screen corners (bottom-left, top-left, top-right, bottom-right) and the
    // matching corners of `uv`; dropped when it lies wholly off the screen.
    void AddQuad(const std::array<glm::vec2, 4>& corners, const Rect& uv, Color32 color,
                 const Texture* texture, BlendMode blend) {
        const glm::vec2 low = glm::min(glm::min(corners[0], corners[1]), glm::min(corners[2], corners[3]));
        const glm::vec2 high = glm::max(glm::max(corners[0], corners[1]), glm::max(corners[2], corners[3]));
        if (high.x < 0.0f || low.x > _screenWidth || high.y < 0.0f || low.y > _screenHeight) {
            return;
        }
        const DrawVertex bottomLeft{corners[0], color, uv.Min()};
        const DrawVertex topLeft{corners[1], color, {uv.X, uv.Y + uv.Height}};
        const DrawVertex topRight{corners[2], color, uv.Max()};
        const DrawVertex bottomRight{corners[3], color, {uv.X + uv.Width, uv.Y}};
        _list.AddTriangle(bottomLeft, topLeft, topRight, texture, blend);
        _list.AddTriangle(bottomLeft, topRight, bottomRight, texture, blend);
    }

    void AddLocalQuad(const Mapping& mapping, const Rect& local, const Rect& uv, Color32 color,
                      const Texture* texture, BlendMode blend) {
        if (local.Width <= 0.0f || local.Height <= 0.0f) {
            return;
        }
        AddQuad({mapping.Map(local.Min()), mapping.Map({local.X, local.Y + local.Height}),
                 mapping.Map(local.Max()), mapping.Map({local.X + local.Width, local.Y})},
                uv, color, texture, blend);
    }

    void PaintImage(const Image& image) {
        const RectTransform* rect = image.GetRectTransform();
        Mapping mapping;
        if (rect == nullptr || !MappingOf(*rect, _camera, mapping)) {
            return;
        }
        const Color32 color = Color32::From(image.DrawColor());
        if (color.a == 0) {
            return;
        }
        const Sprite* sprite = image.GetSprite();
        const Texture* texture = image.MainTexture();
        const Rect uv = texture != nullptr ? sprite->UvRect() : kWholeTexture;
        // A plain colour that hides what is behind it needs no blending (which costs the software
        // renderer three to four times as much); a sprite may have see-through pixels.
        const BlendMode blend =
            texture == nullptr && color.a == 255 ? BlendMode::Opaque : BlendMode::Transparent;
        const Rect area = image.DrawingRect();
        switch (image.GetType()) {
            case Image::Type::Simple:
                AddLocalQuad(mapping, area, uv, color, texture, blend);
                break;
            case Image::Type::Sliced:
                if (texture != nullptr && sprite->HasBorder()) {
                    PaintSliced(mapping, area, *sprite, uv, color, blend);
                } else {
                    AddLocalQuad(mapping, area, uv, color, texture, blend);
                }
                break;
            case Image::Type::Filled:
                PaintFilled(mapping, image, area, uv, color, texture, blend);
                break;
        }
    }

    // Nine quads: the corners keep the border's size, the edges stretch one way, the middle both.
    void PaintSliced(const Mapping& mapping, const Rect& area, const Sprite& sprite, const Rect& uv,
                     Color32 color, BlendMode blend) {
        const Texture* texture = sprite.GetTexture();
        const glm::vec4 border = sprite.Border();  // left, bottom, right, top in texture pixels
        // A sprite's pixels per unit against the canvas's 100: a sprite of 100 pixels per unit shows
        // its border at one canvas unit per pixel.
        const float unitsPerPixel = Sprite::kDefaultPixelsPerUnit / sprite.PixelsPerUnit();
        glm::vec4 local = border * unitsPerPixel;
        // Borders that do not fit shrink together, as the rectangle gets smaller than they are.
        const float horizontal = local.x + local.z;
        if (horizontal > area.Width && horizontal > 0.0f) {
            local.x *= area.Width / horizontal;
            local.z *= area.Width / horizontal;
        }
        const float vertical = local.y + local.w;
        if (vertical > area.Height && vertical > 0.0f) {
            local.y *= area.Height / vertical;
            local.w *= area.Height / vertical;
        }
        const auto textureWidth = static_cast<float>(texture->Width());
        const auto textureHeight = static_cast<float>(texture->Height());
        const float xs[4] = {area.X, area.X + local.x, area.X + area.Width - local.z, area.X + area.Width};
        const float ys[4] = {area.Y, area.Y + local.y, area.Y + area.Height - local.w, area.Y + area.Height};
        const float us[4] = {uv.X, uv.X + border.x / textureWidth, uv.X + uv.Width - border.z / textureWidth,
                             uv.X + uv.Width};
        const float vs[4] = {uv.Y, uv.Y + border.y / textureHeight,
                             uv.Y + uv.Height - border.w / textureHeight, uv.Y + uv.Height};
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                AddLocalQuad(mapping,
                             {xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]},
                             {us[column], vs[row], us[column + 1] - us[column], vs[row + 1] - vs[row]}, color,
                             texture, blend);
            }
        }
    }

    void PaintFilled(const Mapping& mapping, const Image& image, const Rect& area, const Rect& uv,
                     Color32 color, const Texture* texture, BlendMode blend) {
        const float amount = image.FillAmount();
        if (amount <= 0.0f) {
            return;
        }
        const bool fromFar = image.FillOrigin() == 1;  // the right or top edge
        switch (image.GetFillMethod()) {
            case Image::FillMethod::Horizontal: {
                const float width = area.Width * amount;
                const float uvWidth = uv.Width * amount;
                AddLocalQuad(mapping,
                             {fromFar ? area.X + area.Width - width : area.X, area.Y, width, area.Height},
                             {fromFar ? uv.X + uv.Width - uvWidth : uv.X, uv.Y, uvWidth, uv.Height}, color,
                             texture, blend);
                break;
            }
            case Image::FillMethod::Vertical: {
                const float height = area.Height * amount;
                const float uvHeight = uv.Height * amount;
                AddLocalQuad(mapping,
                             {area.X, fromFar ? area.Y + area.Height - height : area.Y, area.Width, height},
                             {uv.X, fromFar ? uv.Y + uv.Height - uvHeight : uv.Y, uv.Width, uvHeight}, color,
                             texture, blend);
                break;
            }
            case Image::FillMethod::Radial360:
                PaintRadial(mapping, image, area, uv, color, texture, blend);
                break;
        }
    }

    // The filled sector as a fan from the centre. It is worked out in the rectangle's own square
    // (-1..1 on both axes), whose corners lie at 45 degrees from its edges' middles, where every
    // fill starts; the fan turns at each corner it passes, so its outline is the rectangle's.
    void PaintRadial(const Mapping& mapping, const Image& image, const Rect& area, const Rect& uv,
                     Color32 color, const Texture* texture, BlendMode blend) {
        constexpr float kPi = std::numbers::pi_v<float>;
        // Bottom, right, top, left.
        static constexpr float kStartAngles[4] = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};
        const float start = kStartAngles[image.FillOrigin()];
        const float turn = image.FillClockwise() ? -1.0f : 1.0f;  // y is up: clockwise turns negative
        const float sweep = image.FillAmount() * 2.0f * kPi;

        auto toLocal = [&](glm::vec2 square) {
            return glm::vec2(area.X + (square.x + 1.0f) * 0.5f * area.Width,
                             area.Y + (square.y + 1.0f) * 0.5f * area.Height);
        };
        auto toUv = [&](glm::vec2 square) {
            return glm::vec2(uv.X + (square.x + 1.0f) * 0.5f * uv.Width,
                             uv.Y + (square.y + 1.0f) * 0.5f * uv.Height);
        };
        auto onEdge = [&](float travelled) {
            const float angle = start + turn * travelled;
            const glm::vec2 direction(std::cos(angle), std::sin(angle));
            return glm::clamp(direction / std::max(std::abs(direction.x), std::abs(direction.y)), -1.0f,
                              1.0f);
        };
        const DrawVertex centre{mapping.Map(toLocal({0.0f, 0.0f})), color, toUv({0.0f, 0.0f})};
        glm::vec2 previous = onEdge(0.0f);
        for (int corner = 0; corner <= 4; ++corner) {
            const float corners = 0.25f * kPi + 0.5f * kPi * static_cast<float>(corner);
            const bool last = corner == 4 || corners >= sweep;
            const glm::vec2 next = onEdge(last ? sweep : corners);
            const DrawVertex from{mapping.Map(toLocal(previous)), color, toUv(previous)};
            const DrawVertex to{mapping.Map(toLocal(next)), color, toUv(next)};
            if (!OffScreen(centre.Position, from.Position, to.Position)) {
                _list.AddTriangle(centre, from, to, texture, blend);
            }
            if (last) {
                break;
            }
            previous = next;
        }
    }

    bool OffScreen(glm::vec2 a, glm::vec2 b, glm::vec2 c) const {
        const glm::vec2 low = glm::min(a, glm::min(b, c));
        const glm::vec2 high = glm::max(a, glm::max(b, c));
        return high.x < 0.0f || low.x > _screenWidth || high.y < 0.0f || low.y > _screenHeight;
    }

    void PaintLabel(const TextLabel& label) {
        GlyphSource* glyphs = GlyphSource::Active();
        const RectTransform* rect = label.GetRectTransform();
        Mapping mapping;
        if (glyphs == nullptr || rect == nullptr || !MappingOf(*rect, _camera, mapping)) {
            return;
        }
        const float pixelsPerUnit = glm::length(mapping.AxisY);
        if (!(pixelsPerUnit > 0.0f)) {
            return;
        }
        // Glyphs come at the size the label has on its canvas at rest: a scale between the canvas and
        // the label (a window popping open, a message growing) scales the glyph quads instead, so an
        // animation rasterises nothing new frame after frame. At rest, glyph pixels are drawn one to
        // one with the screen's and placed on whole pixels; text larger than the largest glyphs is
        // drawn from those, scaled up to its size.
        const bool atRest = std::abs(pixelsPerUnit - _canvasPixelsPerUnit) <= kRestTolerance * pixelsPerUnit;
        const float restingPixelsPerUnit =
            atRest || !(_canvasPixelsPerUnit > 0.0f) ? pixelsPerUnit : _canvasPixelsPerUnit;
        const float fontSize = label.FontSize();
        const float resting = fontSize * restingPixelsPerUnit;
        const int pixelSize = GlyphSource::PixelSizeFor(resting);
        const float unitsPerGlyphPixel = resting > static_cast<float>(GlyphSource::kMaximumPixelSize)
                                             ? fontSize / static_cast<float>(pixelSize)
                                             : 1.0f / restingPixelsPerUnit;
        const bool snap =
            atRest && mapping.Upright() && resting <= static_cast<float>(GlyphSource::kMaximumPixelSize);
        const FontMetrics& metrics = FontMetrics::Active();
        const float ascent = metrics.Ascent(fontSize);

        for (const TextLabel::Run& run : label.Runs()) {
            const Color32 color = Color32::From(label.DrawColorOf(run));
            if (color.a == 0) {
                continue;
            }
            const float baseline = run.Box.Y + run.Box.Height - ascent;
            float pen = run.Box.X;
            char32_t previous = 0;
            std::size_t at = 0;
            while (at < run.Text.size()) {
                const char32_t codepoint = TextLayout::DecodeUtf8(run.Text, at);
                if (previous != 0) {
                    pen += metrics.Kerning(previous, codepoint, fontSize);
                }
                previous = codepoint;
                if (const std::optional<GlyphSource::Glyph> glyph = glyphs->GetGlyph(codepoint, pixelSize);
                    glyph && glyph->Atlas != nullptr && glyph->Box.Width > 0.0f && glyph->Box.Height > 0.0f) {
                    PaintGlyph(mapping, {pen, baseline}, *glyph, unitsPerGlyphPixel, snap, color);
                }
                pen += metrics.Advance(codepoint, fontSize);
            }
        }
    }

    void PaintGlyph(const Mapping& mapping, glm::vec2 penLocal, const GlyphSource::Glyph& glyph,
                    float unitsPerGlyphPixel, bool snap, Color32 color) {
        glm::vec2 pen = mapping.Map(penLocal);
        if (snap) {
            pen = glm::round(pen);
        }
        const glm::vec2 right = mapping.AxisX * unitsPerGlyphPixel;  // screen pixels per glyph pixel
        const glm::vec2 up = mapping.AxisY * unitsPerGlyphPixel;
        const Rect& box = glyph.Box;
        auto at = [&](float x, float y) { return pen + right * x + up * y; };
        AddQuad({at(box.X, box.Y), at(box.X, box.Y + box.Height), at(box.X + box.Width, box.Y + box.Height),
                 at(box.X + box.Width, box.Y)},
                glyph.Uv, color, glyph.Atlas, BlendMode::Transparent);
    }

    DrawList& _list;
    float _screenWidth;
    float _screenHeight;
    const Camera* _camera = nullptr;    // set while painting a world-space canvas
    float _canvasPixelsPerUnit = 0.0f;  // of the canvas being painted, at its own scale
};

// Readies what the painter will ask for, object by object, whether shown or not.
class Preparer {
  public:
    explicit Preparer(std::string_view characters)
        : _characters(characters), _glyphs(GlyphSource::Active()), _renderer(Renderer::Active()) {}

    void PrepareCanvas(const Canvas& canvas, const Camera* mainCamera) {
        const Camera* camera = nullptr;
        if (CameraOf(canvas, mainCamera, camera)) {
            Walk(canvas.GetTransform(), PixelsPerUnitOf(canvas, camera));
        }
    }

    // The pictures of every sprite loaded: images are often given theirs only when they first appear.
    void UploadLoadedSprites() {
        if (_renderer == nullptr) {
            return;
        }
        Resources::ForEachLoaded([this](const Asset& asset) {
            if (const auto* sprite = dynamic_cast<const Sprite*>(&asset)) {
                if (const Texture* texture = sprite->GetTexture()) {
                    _renderer->Prepare(*texture);
                }
            }
        });
    }

    // The glyph pages, once every glyph joined them: each is uploaded once.
    void UploadGlyphPages() {
        if (_renderer == nullptr) {
            return;
        }
        for (const Texture* page : _pages) {
            _renderer->Prepare(*page);
        }
    }

  private:
    void Walk(const Transform& transform, float pixelsPerUnit) {
        for (const auto& component : transform.GetGameObject().Components()) {
            if (const auto* image = dynamic_cast<const Image*>(component.get())) {
                if (const Texture* texture = image->MainTexture();
                    texture != nullptr && _renderer != nullptr) {
                    _renderer->Prepare(*texture);
                }
            } else if (const auto* label = dynamic_cast<const TextLabel*>(component.get())) {
                PrepareLabel(*label, pixelsPerUnit);
            }
        }
        for (int i = 0; i < transform.ChildCount(); ++i) {
            Walk(transform.GetChild(i), pixelsPerUnit);
        }
    }

    void PrepareLabel(const TextLabel& label, float pixelsPerUnit) {
        // Laid out now, so that the label's first appearance finds room for its pieces.
        label.Runs();
        if (_glyphs == nullptr || !(pixelsPerUnit > 0.0f)) {
            return;
        }
        const int pixelSize = GlyphSource::PixelSizeFor(label.FontSize() * pixelsPerUnit);
        MakeGlyphs(label.Text(), pixelSize);
        if (std::find(_sizes.begin(), _sizes.end(), pixelSize) == _sizes.end()) {
            _sizes.push_back(pixelSize);
            MakeGlyphs(_characters, pixelSize);
        }
    }

    void MakeGlyphs(std::string_view text, int pixelSize) {
        std::size_t at = 0;
        while (at < text.size()) {
            const char32_t codepoint = TextLayout::DecodeUtf8(text, at);
            // Measured once here: the font keeps what it measured, and laying out a new text then
            // asks it nothing it has to look up.
            FontMetrics::Active().Advance(codepoint, static_cast<float>(pixelSize));
            const std::optional<GlyphSource::Glyph> glyph = _glyphs->GetGlyph(codepoint, pixelSize);
            if (glyph && glyph->Atlas != nullptr &&
                std::find(_pages.begin(), _pages.end(), glyph->Atlas) == _pages.end()) {
                _pages.push_back(glyph->Atlas);
            }
        }
    }

    std::string_view _characters;
    GlyphSource* _glyphs;
    Renderer* _renderer;
    std::vector<int> _sizes;  // pixel sizes `_characters` were made at
    std::vector<const Texture*> _pages;
};

}  // namespace

void CanvasDrawListBuilder::Build(DrawList& list) {
    // Kept between frames so that sorting the canvases allocates nothing once warm.
    static std::vector<Canvas*> canvases;
    Canvas::SortedRootCanvases(canvases);
    const Camera* camera = Camera::Main();
    Painter painter(list);
    for (const Canvas* canvas : canvases) {
        if (canvas->GetRenderMode() == Canvas::RenderMode::WorldSpace) {
            painter.PaintCanvas(*canvas, camera);
        }
    }
    for (const Canvas* canvas : canvases) {
        if (canvas->GetRenderMode() == Canvas::RenderMode::ScreenSpaceOverlay) {
            painter.PaintCanvas(*canvas, camera);
        }
    }
}

void CanvasDrawListBuilder::Prepare(std::string_view characters) {
    std::vector<Canvas*> canvases;
    Canvas::SortedRootCanvases(canvases);
    Preparer preparer(characters);
    for (const Canvas* canvas : canvases) {
        preparer.PrepareCanvas(*canvas, Camera::Main());
    }
    preparer.UploadLoadedSprites();
    preparer.UploadGlyphPages();
}

}  // namespace Engine
