/*
 * Draws an engine draw list as textured triangles through WebGL 2, with one shader program, one
 * streamed vertex buffer and a cache of GPU textures keyed by instance id. Draw makes the shared
 * GL objects if needed, uploads the vertices, then walks the commands in order, bringing each
 * texture up to date just before it is used. The browser may take the context away; callbacks
 * record that in a flag which drawing, preparing and reading check first. When the context
 * returns, the old GL names are forgotten, and the next Draw or Prepare builds everything anew.
 */
#include "platform/web/WebGlRenderer.h"

#include <GLES3/gl3.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <span>
#include <string>

#include "engine/Core/Log.h"
#include "engine/Render/DrawList.h"

namespace Platform {
namespace {

// Where the vertex shader finds a DrawVertex's fields.
constexpr GLuint kPositionAttribute = 0;
// The three numbers repeat the layout(location) values in the shader text; changing one side alone
// would feed a field to the wrong input.
constexpr GLuint kColorAttribute = 1;
constexpr GLuint kUvAttribute = 2;

// Screen pixels to GL's -1..1, both with y up; the colour multiplies the texture (plain colour
// multiplies a white one).
constexpr const char* kVertexShader = R"(#version 300 es
uniform vec2 uOutputSize;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
out vec4 vColor;
out vec2 vUv;
void main() {
    vColor = aColor;
    vUv = aUv;
    gl_Position = vec4(aPosition / uOutputSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// highp: a texel of a large atlas is finer than a half float's steps.
constexpr const char* kFragmentShader = R"(#version 300 es
precision highp float;
uniform sampler2D uTexture;
in vec4 vColor;
in vec2 vUv;
out vec4 outColor;
void main() {
    outColor = vColor * texture(uTexture, vUv);
}
)";

// A place in the bound vertex buffer, as GL takes it: an offset dressed as a pointer.
const void* BufferOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr): GL's convention
}

// GL keeps blend state between draws, so each case sets the enable switch as well as the factors
// it relies on.
void ApplyBlend(Engine::BlendMode blend) {
    switch (blend) {
        case Engine::BlendMode::Opaque:
            glDisable(GL_BLEND);
            return;
        case Engine::BlendMode::Transparent:
            glEnable(GL_BLEND);
            // Alpha has its own source factor of one so that coverage adds up: 0.5 drawn over 0.5
            // gives 0.5 + 0.5 × 0.5 = 0.75, where weighting by source alpha again would give 0.5.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            return;
        case Engine::BlendMode::Additive:
            glEnable(GL_BLEND);
            // Adds the colour weighted by its alpha and leaves the alpha already in the target
            // unchanged.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            return;
    }
}

// Works on whichever texture is bound, so callers bind first. The minifying filter must be set
// too: GL's default for it expects mipmaps, and a texture without them would sample as black.
void ApplyFilter(Engine::Texture::FilterMode filter) {
    const GLint mode = filter == Engine::Texture::FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mode);
}

// The compiler's or linker's message, for the log.
std::string InfoLog(GLuint object, bool program) {
    // GL counts the terminating null in this length, so the buffer needs no extra byte.
    GLint length = 0;
    (program ? glGetProgramiv : glGetShaderiv)(object, GL_INFO_LOG_LENGTH, &length);
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) {
        (program ? glGetProgramInfoLog : glGetShaderInfoLog)(object, length, nullptr, text.data());
    }
    return text;
}

// A compiled shader, or 0 with the reason in `error`.
GLuint Compile(GLenum stage, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        // The message has to be read before the shader is deleted, as it goes with it.
        error = InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

WebGlRenderer::WebGlRenderer(std::string canvasSelector) : _selector(std::move(canvasSelector)) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // An opaque canvas, as a window is; no depth, stencil or smoothing: the desktop draws none.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    _context = emscripten_webgl_create_context(_selector.c_str(), &attributes);
    // Zero or a negative value is an error code. It is logged first, then replaced by 0, the one
    // value the other methods test for "no context".
    if (_context <= 0) {
        Engine::Log::Error("WebGL 2 is not available for the canvas {} (error {}): nothing is drawn",
                           _selector, _context);
        _context = 0;
        return;
    }
    emscripten_webgl_make_context_current(_context);
    // Both callbacks receive this object's address, so it must stay where it is until the
    // destructor removes them.
    emscripten_set_webglcontextlost_callback(_selector.c_str(), this, EM_FALSE, &OnContextLost);
    emscripten_set_webglcontextrestored_callback(_selector.c_str(), this, EM_FALSE, &OnContextRestored);
}

WebGlRenderer::~WebGlRenderer() {
    if (_context == 0) {
        return;
    }
    // The callbacks come off before the context is destroyed, so that no context event reaches an
    // object on its way out.
    emscripten_set_webglcontextlost_callback(_selector.c_str(), nullptr, EM_FALSE, nullptr);
    emscripten_set_webglcontextrestored_callback(_selector.c_str(), nullptr, EM_FALSE, nullptr);
    emscripten_webgl_make_context_current(_context);
    // With a lost context the GL objects are gone already, so only their names are forgotten.
    DropGlObjects(!_contextLost);
    emscripten_webgl_destroy_context(_context);
}

int WebGlRenderer::OnContextLost(int /*eventType*/, const void* /*reserved*/, void* userData) {
    auto* renderer = static_cast<WebGlRenderer*>(userData);
    // Only the flag changes here; the stale GL names stay until the context is restored, and the
    // flag keeps drawing from using them.
    renderer->_contextLost = true;
    Engine::Log::Info("The browser took the drawing context away; the game is drawn again when it is back");
    // Returning true makes Emscripten prevent the event's default action; otherwise the browser
    // would not restore the context.
    return EM_TRUE;
}

int WebGlRenderer::OnContextRestored(int /*eventType*/, const void* /*reserved*/, void* userData) {
    auto* renderer = static_cast<WebGlRenderer*>(userData);
    // The names belonged to the lost context, so they are dropped without GL delete calls.
    renderer->DropGlObjects(false);
    renderer->_contextLost = false;
    // Shaders that failed in the old context get a fresh try in the new one.
    renderer->_objectsFailed = false;
    Engine::Log::Info("The drawing context is back; the textures are uploaded again");
    return EM_TRUE;
}

// Asks the context itself, since a browser may give a smaller drawing buffer than the canvas size
// asked for. Without a context the result is 0.
int WebGlRenderer::OutputWidth() const {
    int width = 0;
    int height = 0;
    if (_context != 0) {
        emscripten_webgl_get_drawing_buffer_size(_context, &width, &height);
    }
    return width;
}

int WebGlRenderer::OutputHeight() const {
    int width = 0;
    int height = 0;
    if (_context != 0) {
        emscripten_webgl_get_drawing_buffer_size(_context, &width, &height);
    }
    return height;
}

// Uploads through the same cache Draw uses, so a later Draw finds the texture ready as long as its
// revision has not changed.
void WebGlRenderer::Prepare(const Engine::Texture& texture) {
    if (_context == 0 || _contextLost) {
        return;  // uploaded when next drawn, once the context is back
    }
    emscripten_webgl_make_context_current(_context);
    if (MakeGlObjects()) {
        Upload(texture);
    }
}

void WebGlRenderer::Draw(const Engine::DrawList& list) {
    if (_context == 0 || _contextLost) {
        return;
    }
    emscripten_webgl_make_context_current(_context);
    // Needs the current context, because it deletes GL textures.
    DropDestroyedTextures();
    if (!MakeGlObjects()) {
        return;
    }
    const int width = OutputWidth();
    const int height = OutputHeight();
    glViewport(0, 0, width, height);
    const Engine::Color32 clear = Engine::Color32::From(list.ClearColor());
    glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Comes after the clear, so an empty list still wipes the previous picture.
    if (list.Commands().empty()) {
        return;
    }

    glUseProgram(_program);
    glUniform2f(_outputSizeUniform, static_cast<float>(width), static_cast<float>(height));
    glBindVertexArray(_vertexArray);
    UploadVertices(list);
    // Unit 0 is the one the sampler uniform was set to in MakeGlObjects; Upload's own binds land
    // on it too.
    glActiveTexture(GL_TEXTURE0);
    for (const Engine::DrawCommand& command : list.Commands()) {
        // Ranges are in vertices and hold whole triangles: a first vertex of 6 with a count of 3
        // draws vertices 6 to 8.
        assert(command.VertexCount % 3 == 0 &&
               command.FirstVertex + command.VertexCount <= list.Vertices().size());
        if (command.VertexCount == 0) {
            continue;
        }
        // Without a texture the white pixel stands in, so the shader's product is the vertex
        // colour alone. Upload may itself bind a texture, hence the bind for drawing comes after
        // it.
        const GLuint texture = command.Texture != nullptr ? Upload(*command.Texture) : _white;
        if (texture == 0) {
            continue;  // the reason is logged once, at the upload
        }
        glBindTexture(GL_TEXTURE_2D, texture);
        ApplyBlend(command.Blend);
        // There is no depth buffer, so the order of the commands alone decides what lies on top.
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(command.FirstVertex),
                     static_cast<GLsizei>(command.VertexCount));
    }
    glBindVertexArray(0);
}

// Returns the pixels bottom row first, pixel (x, y) at y × width + x; empty when there is no
// usable context. The context does not ask for a preserved drawing buffer, so read in the same
// browser task as the Draw.
std::vector<Engine::Color32> WebGlRenderer::ReadPixels() const {
    if (_context == 0 || _contextLost) {
        return {};
    }
    emscripten_webgl_make_context_current(_context);
    const int width = OutputWidth();
    const int height = OutputHeight();
    std::vector<Engine::Color32> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Builds the program, vertex layout and white texture once; a non-zero program marks them as made.
// The context must be current. After a real shader failure a second flag stops further tries, so
// the error is not logged every frame.
bool WebGlRenderer::MakeGlObjects() {
    if (_program != 0) {
        return true;
    }
    if (_objectsFailed) {
        return false;
    }
    std::string error;
    const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader, error);
    const GLuint fragment = vertex != 0 ? Compile(GL_FRAGMENT_SHADER, kFragmentShader, error) : 0;
    GLuint program = 0;
    if (fragment != 0) {
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        GLint linked = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (linked != GL_TRUE) {
            error = InfoLog(program, true);
            glDeleteProgram(program);
            program = 0;
        }
    }
    // A linked program keeps its shaders until it is deleted itself, and GL ignores the name 0, so
    // this serves both success and failure.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    if (program == 0) {
        // Compiling also fails when the context is lost midway. That says nothing about the
        // shaders, so it is neither logged nor remembered as a failure.
        if (emscripten_is_webgl_context_lost(_context) == EM_FALSE) {
            Engine::Log::Error("The WebGL shaders cannot be made ({}): nothing is drawn", error);
            _objectsFailed = true;
        }
        return false;
    }
    _program = program;
    glUseProgram(_program);
    _outputSizeUniform = glGetUniformLocation(_program, "uOutputSize");
    // Uniform values stay with the program, so the sampler's unit is set just once.
    glUniform1i(glGetUniformLocation(_program, "uTexture"), 0);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &_maximumTextureSize);

    glGenVertexArrays(1, &_vertexArray);
    glBindVertexArray(_vertexArray);
    glGenBuffers(1, &_vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    // The new buffer has no storage yet; zero makes the first non-empty UploadVertices allocate
    // it.
    _vertexCapacity = 0;
    constexpr auto kStride = static_cast<GLsizei>(sizeof(Engine::DrawVertex));
    glEnableVertexAttribArray(kPositionAttribute);
    glVertexAttribPointer(kPositionAttribute, 2, GL_FLOAT, GL_FALSE, kStride,
                          BufferOffset(offsetof(Engine::DrawVertex, Position)));
    glEnableVertexAttribArray(kColorAttribute);
    // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0 and 51 as 0.2.
    glVertexAttribPointer(kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride,
                          BufferOffset(offsetof(Engine::DrawVertex, Color)));
    glEnableVertexAttribArray(kUvAttribute);
    glVertexAttribPointer(kUvAttribute, 2, GL_FLOAT, GL_FALSE, kStride,
                          BufferOffset(offsetof(Engine::DrawVertex, Uv)));
    glBindVertexArray(0);

    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    const Engine::Color32 white(255, 255, 255, 255);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    ApplyFilter(Engine::Texture::FilterMode::Point);
    // Rows of four-byte pixels need no padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    return true;
}

void WebGlRenderer::UploadVertices(const Engine::DrawList& list) {
    const std::vector<Engine::DrawVertex>& vertices = list.Vertices();
    const std::size_t bytes = vertices.size() * sizeof(Engine::DrawVertex);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    // Storage at least doubles when it grows: with 1000 bytes held and 1200 needed, the new
    // capacity is max(1200, 2000) = 2000.
    if (bytes > _vertexCapacity) {
        // Room to grow, so that a busier frame later does not reallocate every time.
        _vertexCapacity = std::max(bytes, _vertexCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertexCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
}

// Gives the GL texture for an engine texture, sending pixels only when the revision differs from
// the cached one; 0 means it cannot be drawn. The context must be current and MakeGlObjects must
// have succeeded, since the size limit comes from there.
GLuint WebGlRenderer::Upload(const Engine::Texture& texture) {
    auto [entry, added] = _textures.try_emplace(texture.InstanceId());
    CachedTexture& cached = entry->second;
    if (!added && cached.Revision == texture.Revision()) {
        // A filter change alone does not need the pixels again, only new parameters on the
        // existing texture.
        if (cached.Name != 0 && cached.Filter != texture.Filter()) {
            glBindTexture(GL_TEXTURE_2D, cached.Name);
            ApplyFilter(texture.Filter());
            cached.Filter = texture.Filter();
        }
        return cached.Name;
    }
    cached.Source = &texture;
    // Recorded before the checks below, so a texture that fails one is logged once and then
    // answered from the cache until its revision changes.
    cached.Revision = texture.Revision();
    const std::span<const Engine::Color32> pixels = texture.Pixels32();
    if (pixels.empty()) {
        // Released pixels: the last upload, if there was one, is still the picture.
        if (cached.Name == 0) {
            Engine::Log::Error(
                "Texture '{}' cannot be drawn: its pixels were released before it was uploaded",
                texture.Name());
        }
        return cached.Name;
    }
    if (texture.Width() > _maximumTextureSize || texture.Height() > _maximumTextureSize) {
        Engine::Log::Error(
            "Texture '{}' ({} x {}) is larger than WebGL takes here ({} pixels a side); it is "
            "not drawn",
            texture.Name(), texture.Width(), texture.Height(), _maximumTextureSize);
        // The earlier picture goes too, so that an outdated one is not drawn in place of the new.
        if (cached.Name != 0) {
            glDeleteTextures(1, &cached.Name);
            cached.Name = 0;
        }
        return 0;
    }
    if (cached.Name == 0) {
        glGenTextures(1, &cached.Name);
        // Zero sizes make the comparison below fail, so a new name always gets its storage from
        // glTexImage2D, even if the entry held a size before.
        cached.Width = 0;
        cached.Height = 0;
    }
    glBindTexture(GL_TEXTURE_2D, cached.Name);
    // Bottom row first, as GL counts rows from t = 0: the texture's v needs no flip.
    if (cached.Width == texture.Width() && cached.Height == texture.Height()) {
        // The storage already fits, so its contents are replaced in place and the wrap modes set
        // earlier still hold.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.Width(), texture.Height(), GL_RGBA, GL_UNSIGNED_BYTE,
                        pixels.data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, pixels.data());
        // Clamping keeps linear filtering at one edge from mixing in texels of the opposite edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        if (glGetError() == GL_OUT_OF_MEMORY) {
            Engine::Log::Error(
                "Texture '{}' ({} x {}) cannot be uploaded for drawing: out of GPU memory; it "
                "is not drawn",
                texture.Name(), texture.Width(), texture.Height());
            glDeleteTextures(1, &cached.Name);
            // With the name back at 0, a later revision starts over with a new texture.
            cached.Name = 0;
            return 0;
        }
        cached.Width = texture.Width();
        cached.Height = texture.Height();
    }
    ApplyFilter(texture.Filter());
    cached.Filter = texture.Filter();
    return cached.Name;
}

void WebGlRenderer::DropDestroyedTextures() {
    std::erase_if(_textures, [](auto& entry) {
        CachedTexture& cached = entry.second;
        // An entry whose source is still set stays cached, even if no command used it this frame.
        if (cached.Source) {
            return false;
        }
        if (cached.Name != 0) {
            glDeleteTextures(1, &cached.Name);
        }
        return true;
    });
}

// Forgets all GL objects, deleting them first only if the context can still take the calls; it
// must then be current.
void WebGlRenderer::DropGlObjects(bool contextAlive) {
    if (contextAlive) {
        for (auto& [id, cached] : _textures) {
            if (cached.Name != 0) {
                glDeleteTextures(1, &cached.Name);
            }
        }
        // GL ignores the name 0, so this also works when MakeGlObjects never ran or failed.
        glDeleteTextures(1, &_white);
        glDeleteBuffers(1, &_vertexBuffer);
        glDeleteVertexArrays(1, &_vertexArray);
        glDeleteProgram(_program);
    }
    // An empty cache makes each texture upload again at its next use.
    _textures.clear();
    _white = 0;
    _vertexBuffer = 0;
    _vertexCapacity = 0;
    _vertexArray = 0;
    // The zero program is what makes MakeGlObjects build everything again.
    _program = 0;
}

}  // namespace Platform
