/*
 * Draws cameras and a 2D overlay with OpenGL, by default into an off-screen target that Present
 * copies to the window. Init must succeed first and BeginFrame sizes that target. RenderCamera
 * then collects the visible renderers, sorts them and draws opaque items, shadow blobs and blended
 * items in that order, and DrawOverlay paints on top. GPU copies of meshes, textures and targets
 * are kept by gpuId and refreshed when their version changes. A cache of the last GL state skips
 * repeated settings, so code that changes such state directly must update the cache too.
 */
#include "engine/render/backends/gl_device.h"

#include <algorithm>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/backends/gl_api.h"
#include "engine/render/backends/shaders.h"
#include "engine/render/builtin_assets.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"

namespace engine {

using namespace gl;

namespace {

// Indexes both kUniformNames and Program::loc, so a new uniform goes in the same position in the
// enum and the name table.
enum Uniform {
    uModel,
    uNormalMatrix,
    uViewProj,
    uTexST,
    uMainTex,
    uColor,
    uLit,
    uLightDir,
    uLightColor,
    uAmbientSky,
    uAmbientGround,
    uCameraPos,
    uFog,
    uFogColor,
    uInvViewProj,
    uTop,
    uHorizon,
    uOrtho,
    uScreen,
    uTex,
    uInstanced,
    kUniformCount
};
const char* const kUniformNames[kUniformCount] = {
    "uModel",  "uNormalMatrix", "uViewProj",    "uTexST",      "uMainTex",       "uColor",
    "uLit",    "uLightDir",     "uLightColor",  "uAmbientSky", "uAmbientGround", "uCameraPos",
    "uFog",    "uFogColor",     "uInvViewProj", "uTop",        "uHorizon",       "uOrtho",
    "uScreen", "uTex",          "uInstanced"};

// One vertex as the GPU reads it; the attribute offsets in EnsureMesh come from this layout.
struct PackedVertex {
    float position[3];
    float normal[3];
    float uv[2];
    uint8_t color[4];
};
// 12 + 12 + 8 + 4 bytes. Padding would change the stride and the amount uploaded.
static_assert(sizeof(PackedVertex) == 36);
static_assert(sizeof(Vertex2D) == 20);

// Adding a half rounds to nearest: 0.5 gives 128, and 1.0 gives 255.5, which is cut to 255.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f);
}

// Returns 0 on failure, which GL never uses as a shader name. The log is cut to fit the buffer.
GLuint Compile(GLenum type, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader compile failed: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// A queue of 3000 or more makes any shader blend, so a "lit" material can be moved to the
// transparent pass by its queue alone.
bool IsBlended(const Material& m) {
    return m.shader == "transparent" || m.shader == "unlit_transparent" || m.renderQueue >= 3000;
}
// Any shader name other than the two unlit ones counts as lit.
bool IsLit(const Material& m) {
    return m.shader != "unlit" && m.shader != "unlit_transparent";
}

const std::shared_ptr<Material>& DefaultMaterial() {
    static auto m = std::make_shared<Material>("lit");
    return m;
}

// Planes of the view frustum (x, y, z: normal, w: offset) from a clip matrix.
void FrustumPlanes(const Matrix4x4& m, Vector4 out[6]) {
    // A point is inside when -w <= x, y, z <= w in clip space. Each bound is the last row plus or
    // minus another one: x >= -w becomes r3 + r0 >= 0. Normals therefore point inwards and are not
    // unit length.
    auto row = [&](int r) { return Vector4(m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)); };
    Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    out[0] = r3 + r0, out[1] = r3 - r0, out[2] = r3 + r1;
    out[3] = r3 - r1, out[4] = r3 + r2, out[5] = r3 - r2;
}

// The planes are not normalised, so the radius is scaled by the normal's length instead. With a
// normal of length 2 and radius 3, the sphere is out once the plane value falls below -6. A sphere
// near a frustum corner may still pass while out of view.
bool SphereVisible(const Vector4 planes[6], Vector3 c, float radius) {
    for (int i = 0; i < 6; ++i) {
        const Vector4& p = planes[i];
        float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius * len) return false;
    }
    return true;
}

// Gives the axis-aligned box around the transformed box. Absolute values add up each axis's reach:
// extents (2, 1, 0) turned 90 degrees about z become (1, 2, 0).
Bounds Transformed(const Bounds& b, const Matrix4x4& m) {
    Bounds out{m.MultiplyPoint3x4(b.center), {}};
    for (int row = 0; row < 3; ++row) {
        float e = 0;
        for (int col = 0; col < 3; ++col)
            e += std::fabs(m.at(row, col)) * b.extents[col];
        out.extents[row] = e;
    }
    return out;
}

}  // namespace

struct GlDevice::Program {
    GLuint id = 0;
    // Filled by Link; -1 marks a uniform the program does not have, and GL ignores writes to it.
    GLint loc[kUniformCount];
};

struct GlDevice::GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    uint64_t version = 0;
    // Sizes of the buffers as allocated, not as used; they grow when a mesh needs more and never
    // shrink.
    size_t vboBytes = 0, iboBytes = 0;
    std::vector<std::pair<uint32_t, uint32_t>> subs;  // first index, count
    Bounds bounds;
};

// Filter and wrap are remembered beside the version, because changing them needs new parameters
// but no new pixels.
struct GlDevice::GpuTexture {
    GLuint id = 0;
    uint64_t version = 0;
    FilterMode filter = FilterMode::Bilinear;
    WrapMode wrap = WrapMode::Clamp;
};

// An fbo of 0 means not built yet, which makes EnsureTarget and BeginFrame create it.
struct GlDevice::Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    uint64_t version = 0;
};

// One sub-mesh to draw. The mesh and material pointers are borrowed, so neither may be freed
// between CollectItems and the end of the camera's drawing.
struct GlDevice::DrawItem {
    GpuMesh* mesh;
    uint32_t first, count;
    const Material* material;
    int queue, order;
    float distance;
    bool blend, cull;
    Matrix4x4 model;
};

namespace {
constexpr size_t kMatrixBytes = sizeof(float) * 16;
}  // namespace

// What was last set in GL. The -1 values match neither true nor false, so the first call of each
// setter always reaches GL.
struct GlDevice::State {
    GLuint program = 0;
    int blend = -1, cull = -1, depthWrite = -1;
    const Material* material = nullptr;
    GLuint vao = 0;
};

GlDevice::GlDevice() : state_(std::make_unique<State>()) {}

// The context must still be current here. Pending releases go first so that their entries leave
// the maps before the rest is deleted.
GlDevice::~GlDevice() {
    ProcessReleases();
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m->vao);
        glDeleteBuffers(1, &m->vbo);
        glDeleteBuffers(1, &m->ibo);
    }
    for (auto& [id, t] : textures_)
        glDeleteTextures(1, &t->id);
    for (auto& [id, t] : targets_)
        DeleteTarget(*t);
    // Null when Init stopped before creating it; the programs below may be missing for the same
    // reason.
    if (screen_) DeleteTarget(*screen_);
    for (auto* p : {mesh_.get(), sky_.get(), overlay_.get()})
        if (p) glDeleteProgram(p->id);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteVertexArrays(1, &overlayVao_);
    glDeleteBuffers(1, &overlayVbo_);
    glDeleteBuffers(1, &overlayIbo_);
}

// The version line must be the first thing in a shader, so it is put in front of the shared source
// here, and one source serves both desktop GL and GLES.
std::unique_ptr<GlDevice::Program> GlDevice::Link(bool gles, const char* vs, const char* fs,
                                                  std::string& error) {
    std::string header = gles ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    GLuint v = Compile(GL_VERTEX_SHADER, header + vs, error);
    if (!v) return nullptr;
    GLuint f = Compile(GL_FRAGMENT_SHADER, header + fs, error);
    if (!f) {
        glDeleteShader(v);
        return nullptr;
    }
    auto p = std::make_unique<GlDevice::Program>();
    p->id = glCreateProgram();
    glAttachShader(p->id, v);
    glAttachShader(p->id, f);
    glLinkProgram(p->id);
    // The linked program no longer needs its shaders; GL keeps them until the program goes, so
    // this only gives up our hold on them.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p->id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p->id, sizeof log, nullptr, log);
        error = std::string("program link failed: ") + log;
        glDeleteProgram(p->id);
        return nullptr;
    }
    for (int i = 0; i < kUniformCount; ++i)
        p->loc[i] = glGetUniformLocation(p->id, kUniformNames[i]);
    return p;
}

// On false, error holds the compile or link message and the device must not be used for drawing,
// though it can still be destroyed.
bool GlDevice::Init(bool gles, std::string& error) {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    name_ = std::string(renderer ? renderer : "?") + " (" + (version ? version : "?") + ")";
    mesh_ = Link(gles, shaders::kMeshVertex, shaders::kMeshFragment, error);
    if (!mesh_) return false;
    sky_ = Link(gles, shaders::kSkyVertex, shaders::kSkyFragment, error);
    if (!sky_) return false;
    overlay_ = Link(gles, shaders::kOverlayVertex, shaders::kOverlayFragment, error);
    if (!overlay_) return false;
    // Both programs sample from texture unit 0. Each may lack one of the two names, and its -1
    // location makes that call do nothing.
    for (Program* p : {mesh_.get(), overlay_.get()}) {
        glUseProgram(p->id);
        glUniform1i(p->loc[uMainTex], 0);
        glUniform1i(p->loc[uTex], 0);
    }
    glUseProgram(0);

    glGenVertexArrays(1, &emptyVao_);
    // Every mesh's vertex array reads instance placements from this buffer;
    // it always holds at least one, for the draws that ignore it.
    glGenBuffers(1, &instanceVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Room for 64 matrices, 4096 bytes; DrawInstanced enlarges it when a batch needs more.
    instanceCap_ = 64 * kMatrixBytes;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCap_), nullptr, GL_STREAM_DRAW);
    glGenVertexArrays(1, &overlayVao_);
    glGenBuffers(1, &overlayVbo_);
    glGenBuffers(1, &overlayIbo_);
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    // The index buffer binding is stored in the vertex array, so DrawOverlay gets it back by
    // binding overlayVao_ alone. The array buffer binding is not, and is bound again there.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                          reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex2D),
                          reinterpret_cast<void*>(offsetof(Vertex2D, color)));
    glBindVertexArray(0);

    // The frame's shadow blobs, rebuilt each frame in one buffer.
    shadowQuad_ = std::make_shared<Mesh>();
    shadowQuad_->name = "ShadowBlobs";
    shadowQuad_->submeshes.resize(1);
    shadowMaterial_ = builtin::NewTransparentMaterial(builtin::BlobTexture());

    screen_ = std::make_unique<Target>();
    glFrontFace(GL_CW);  // the engine's front faces wind clockwise
    glCullFace(GL_BACK);
    glDepthFunc(GL_LEQUAL);
    // Pixels are four bytes each, so rows carry no padding at this alignment.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return true;
}

// Only records the id under a lock, so it needs no GL context and may be called from another
// thread.
void GlDevice::QueueRelease(uint64_t id) {
    std::lock_guard lock(releaseMutex_);
    releases_.push_back(id);
}

// Needs the context. The list is swapped out under the lock, so the GL calls run without holding
// up QueueRelease.
void GlDevice::ProcessReleases() {
    std::vector<uint64_t> ids;
    {
        std::lock_guard lock(releaseMutex_);
        ids.swap(releases_);
    }
    // The id does not say what kind of object it was, so all three maps are tried; an id that was
    // never uploaded is simply skipped.
    for (uint64_t id : ids) {
        if (auto it = meshes_.find(id); it != meshes_.end()) {
            glDeleteVertexArrays(1, &it->second->vao);
            glDeleteBuffers(1, &it->second->vbo);
            glDeleteBuffers(1, &it->second->ibo);
            meshes_.erase(it);
        }
        if (auto it = textures_.find(id); it != textures_.end()) {
            glDeleteTextures(1, &it->second->id);
            textures_.erase(it);
        }
        if (auto it = targets_.find(id); it != targets_.end()) {
            DeleteTarget(*it->second);
            targets_.erase(it);
        }
    }
}

// Returns the GPU copy, uploading only when the version differs. A mesh edited without a version
// change keeps drawing its old data.
GlDevice::GpuMesh& GlDevice::EnsureMesh(const Mesh& mesh, RenderStats& stats) {
    auto& slot = meshes_[mesh.gpuId()];
    if (!slot) {
        slot = std::make_unique<GpuMesh>();
        glGenVertexArrays(1, &slot->vao);
        glGenBuffers(1, &slot->vbo);
        glGenBuffers(1, &slot->ibo);
        glBindVertexArray(slot->vao);
        glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
        // Bound while the new vertex array is active, which ties this index buffer to it.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot->ibo);
        const GLsizei stride = sizeof(PackedVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(PackedVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(PackedVertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(PackedVertex, color)));
        // The instance placement: a matrix, one column a location.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        for (GLuint column = 0; column < 4; ++column) {
            glEnableVertexAttribArray(4 + column);
            glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, kMatrixBytes,
                                  reinterpret_cast<void*>(column * 4 * sizeof(float)));
            // A divisor of 1 moves on once per instance instead of once per vertex.
            glVertexAttribDivisor(4 + column, 1);
        }
        glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
        glBindVertexArray(0);
        state_->vao = 0;
    }
    GpuMesh& g = *slot;
    if (g.version == mesh.version()) return g;
    g.version = mesh.version();
    stats.meshUploads++;

    // Scratch space kept between uploads to avoid allocating again; it is shared, so uploads must
    // stay on one thread.
    static std::vector<PackedVertex> verts;
    static std::vector<uint32_t> indices;
    size_t n = mesh.vertices.size();
    verts.resize(n);
    // A channel counts only when it has one entry per vertex; otherwise normals and uvs are zero
    // and colours white.
    bool hasN = mesh.normals.size() == n, hasUv = mesh.uv.size() == n,
         hasC = mesh.colors.size() == n;
    // Starts at the first vertex rather than the origin, so a mesh far from zero does not get a
    // box stretched back to it.
    Vector3 lo = n ? mesh.vertices[0] : Vector3(), hi = lo;
    for (size_t i = 0; i < n; ++i) {
        PackedVertex& v = verts[i];
        const Vector3& p = mesh.vertices[i];
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
        v.position[0] = p.x, v.position[1] = p.y, v.position[2] = p.z;
        Vector3 nn = hasN ? mesh.normals[i] : Vector3();
        v.normal[0] = nn.x, v.normal[1] = nn.y, v.normal[2] = nn.z;
        Vector2 uv = hasUv ? mesh.uv[i] : Vector2();
        v.uv[0] = uv.x, v.uv[1] = uv.y;
        Color c = hasC ? mesh.colors[i] : Color::white();
        v.color[0] = ToByte(c.r), v.color[1] = ToByte(c.g), v.color[2] = ToByte(c.b),
        v.color[3] = ToByte(c.a);
    }
    g.bounds = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    indices.clear();
    g.subs.clear();
    for (const auto& sub : mesh.submeshes) {
        uint32_t first = static_cast<uint32_t>(indices.size());
        // Drops a trailing partial triangle: 8 indices give 6.
        size_t whole = sub.size() / 3 * 3;
        for (size_t i = 0; i < whole; ++i)
            // An index past the vertices would read outside the buffer.
            indices.push_back(sub[i] < n ? sub[i] : 0);
        // Empty sub-meshes are kept with a count of 0, so that positions still match the
        // renderer's material list.
        g.subs.push_back({first, static_cast<uint32_t>(indices.size()) - first});
    }
    // Must come before the index upload: the GL_ELEMENT_ARRAY_BUFFER calls below act on the buffer
    // of whichever vertex array is bound.
    if (state_->vao != g.vao) {
        glBindVertexArray(g.vao);
        state_->vao = g.vao;
    }
    size_t vb = verts.size() * sizeof(PackedVertex), ib = indices.size() * sizeof(uint32_t);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    // Allocates only when the data outgrows the buffer; anything smaller is written over its
    // start.
    if (vb > g.vboBytes) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vb), verts.data(), GL_DYNAMIC_DRAW);
        g.vboBytes = vb;
    } else if (vb) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vb), verts.data());
    }
    if (ib > g.iboBytes) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ib), indices.data(),
                     GL_DYNAMIC_DRAW);
        g.iboBytes = ib;
    } else if (ib) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib), indices.data());
    }
    return g;
}

// Returns a texture name ready to bind. It may or may not leave that texture bound, so callers
// bind the result themselves. A texture fed by a render target gives that target's colour image,
// and a missing or inconsistent one gives plain white.
unsigned GlDevice::EnsureTexture(const Texture* texture, RenderStats& stats) {
    if (texture && texture->renderSource()) return EnsureTarget(*texture->renderSource()).color;
    if (!texture || texture->width() <= 0 || texture->height() <= 0 ||
        texture->pixels().size() != static_cast<size_t>(texture->width()) * texture->height())
        texture = builtin::WhiteTexture().get();
    auto& slot = textures_[texture->gpuId()];
    if (!slot) {
        slot = std::make_unique<GpuTexture>();
        glGenTextures(1, &slot->id);
    }
    GpuTexture& g = *slot;
    if (g.version == texture->version() && g.filter == texture->filterMode &&
        g.wrap == texture->wrapMode)
        return g.id;
    g.filter = texture->filterMode;
    g.wrap = texture->wrapMode;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, g.id);
    // A change of filter or wrap alone skips the upload and the mipmaps.
    if (g.version != texture->version()) {
        g.version = texture->version();
        stats.textureUploads++;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture->pixels().data());
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    bool point = g.filter == FilterMode::Point;
    // The mipmap filter relies on the levels generated above, since GL treats a texture with
    // missing levels as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    GLint wrap = g.wrap == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return g.id;
}

// Resets every field, so calling it again is harmless and the next use builds the target anew.
void GlDevice::DeleteTarget(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t = {};
}

// Rebuilds from scratch: the old contents are lost, the GL names may change, and the new
// framebuffer is left bound.
void GlDevice::ResizeTarget(Target& t, int width, int height, bool depth) {
    DeleteTarget(t);
    t.width = width;
    t.height = height;
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (depth) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("render: incomplete render target");
    // Start from a defined colour.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    // glClear leaves depth untouched while depth writes are off.
    SetDepthWrite(true);
    glClear(GL_COLOR_BUFFER_BIT | (depth ? GL_DEPTH_BUFFER_BIT : 0));
}

// Builds the target on first use, whether it is drawn to or sampled first, and rebuilds it when
// the version changes.
GlDevice::Target& GlDevice::EnsureTarget(const RenderTexture& rt) {
    auto& slot = targets_[rt.gpuId()];
    if (!slot) slot = std::make_unique<Target>();
    if (slot->version != rt.version() || slot->fbo == 0) {
        ResizeTarget(*slot, rt.width(), rt.height(), rt.depthBits() > 0);
        slot->version = rt.version();
    }
    return *slot;
}

void GlDevice::BeginFrame(int width, int height) {
    ProcessReleases();
    // A minimised window may report a size of 0, which cannot back a framebuffer, so 1 is the
    // least.
    width = std::max(1, width);
    height = std::max(1, height);
    if (screen_->fbo == 0 || screen_->width != width || screen_->height != height)
        ResizeTarget(*screen_, width, height, true);
}

void GlDevice::SetBlend(bool on) {
    if (state_->blend == on) return;
    state_->blend = on;
    if (on) {
        glEnable(GL_BLEND);
        // Alpha uses GL_ONE for the source so coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5
        // = 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
}
void GlDevice::SetCull(bool on) {
    if (state_->cull == on) return;
    state_->cull = on;
    on ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
}
// Blended items, shadows and the overlay turn this off, so whoever clears depth must turn it on
// first.
void GlDevice::SetDepthWrite(bool on) {
    if (state_->depthWrite == on) return;
    state_->depthWrite = on;
    glDepthMask(on ? GL_TRUE : GL_FALSE);
}

// Fills the camera's rectangle behind everything else. It leaves the depth test off, and
// RenderCamera turns it on again afterwards.
void GlDevice::DrawSky(Camera& camera, const Matrix4x4& viewProj) {
    glUseProgram(sky_->id);
    state_->program = sky_->id;
    glDisable(GL_DEPTH_TEST);
    SetBlend(false);
    SetCull(false);
    // The inverse takes clip-space positions back to world space.
    Matrix4x4 inv = viewProj.inverse();
    glUniformMatrix4fv(sky_->loc[uInvViewProj], 1, GL_FALSE, inv.m);
    Color top = RenderSettings::skyTopColor, hor = RenderSettings::skyHorizonColor;
    glUniform3f(sky_->loc[uTop], top.r, top.g, top.b);
    glUniform3f(sky_->loc[uHorizon], hor.r, hor.g, hor.b);
    glUniform1f(sky_->loc[uOrtho], camera.orthographic ? 1.0f : 0.0f);
    // The three vertices use no attributes, but a core profile still refuses to draw without a
    // vertex array bound.
    glBindVertexArray(emptyVao_);
    state_->vao = emptyVao_;
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Fills items_ and shadows_ for one camera. Meshes are uploaded here, before culling, because the
// bounds come from the upload.
void GlDevice::CollectItems(Camera& camera, const Matrix4x4& viewProj, RenderStats& stats) {
    items_.clear();
    shadows_.clear();
    Vector4 planes[6];
    FrustumPlanes(viewProj, planes);
    Vector3 eye = camera.transform()->position();
    Scene* active = SceneManager::GetActiveScene();
    Scene* persistent = &SceneManager::persistentScene();
    // A copy: a renderer's OnWillRender may enable or disable others.
    renderers_ = Renderer::enabledRenderers();
    for (Renderer* r : renderers_) {
        // Checked during the loop, as an earlier renderer's OnWillRender may have disabled this
        // one.
        if (!r->isActiveAndEnabled() || r->isPendingDestroy()) continue;
        GameObject* go = r->gameObject();
        if (go->scene() != active && go->scene() != persistent) continue;
        // Layer 5 is tested against bit 32 of the mask. A layer outside 0..31 has no bit and is
        // not filtered.
        if (go->layer() >= 0 && go->layer() < 32 && !(camera.cullingMask & (1 << go->layer())))
            continue;
        // Runs before the mesh and matrix are read, so changes it makes count in this frame.
        r->OnWillRender(camera);
        const Mesh* mesh = r->renderMesh();
        if (!mesh || mesh->vertices.empty()) continue;
        GpuMesh& g = EnsureMesh(*mesh, stats);
        Matrix4x4 model = r->renderMatrix();
        Bounds wb = Transformed(g.bounds, model);
        if (r->castShadow) {
            // NaN stands for no ground height given, and the blob then lies at the bottom of the
            // box: centre 1 and extent 0.5 put it at 0.5.
            float ground =
                std::isnan(r->shadowGroundY) ? wb.center.y - wb.extents.y : r->shadowGroundY;
            shadows_.push_back({wb.center.x, ground, wb.center.z, r->shadowRadius});
        }
        // Comes after the shadow step, because an object out of view can still drop a blob inside
        // it.
        if (!SphereVisible(planes, wb.center, wb.extents.magnitude())) continue;
        // The square is enough, since the distance is only compared for sorting.
        float dist = (wb.center - eye).sqrMagnitude();
        for (size_t s = 0; s < g.subs.size(); ++s) {
            if (g.subs[s].second == 0) continue;
            const Material* mat = nullptr;
            // With fewer materials than sub-meshes the last one covers the rest: with 2 materials,
            // sub-mesh 2 takes index 1.
            if (!r->materials.empty())
                mat = r->materials[std::min(s, r->materials.size() - 1)].get();
            if (!mat) mat = DefaultMaterial().get();
            bool blend = IsBlended(*mat);
            // A blending material left in an opaque queue, such as 2000, is sorted as 3000; one at
            // 2700 keeps its number.
            int queue = blend && mat->renderQueue < 2500 ? 3000 : mat->renderQueue;
            // Back faces are culled unless "_Cull" is 0.5 or less; "unlit_transparent" defaults to
            // 0 and so shows both sides.
            float cullDefault = mat->shader == "unlit_transparent" ? 0.0f : 2.0f;
            bool cull = mat->GetFloat("_Cull", cullDefault) > 0.5f;
            items_.push_back({&g, g.subs[s].first, g.subs[s].second, mat, queue, r->sortingOrder,
                              dist, blend, cull, model});
        }
    }
}

// Expects the mesh program to be in use. Materials are compared by address, so a change to one
// already bound is not seen until state_->material is reset.
void GlDevice::BindMaterial(const Material& m, RenderStats& stats) {
    if (state_->material == &m) return;
    state_->material = &m;
    Color c = m.color();
    if (m.HasColor("_TintColor")) c = c * m.GetColor("_TintColor");
    glUniform4f(mesh_->loc[uColor], c.r, c.g, c.b, c.a);
    glUniform1f(mesh_->loc[uLit], IsLit(m) ? 1.0f : 0.0f);
    Vector2 sc = m.GetTextureScale("_MainTex"), off = m.GetTextureOffset("_MainTex");
    glUniform4f(mesh_->loc[uTexST], sc.x, sc.y, off.x, off.y);
    // Looked up before binding, since an upload inside binds textures of its own.
    GLuint tex = EnsureTexture(m.GetTexture("_MainTex").get(), stats);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
}

// Draws items_[begin, end) in order, joining neighbours that SameDraw accepts. Five equal crates
// in a row become one instanced call, while a lone item goes through DrawSingle.
void GlDevice::DrawItems(size_t begin, size_t end, RenderStats& stats) {
    for (size_t i = begin; i < end;) {
        const DrawItem& it = items_[i];
        size_t run = i + 1;
        while (run < end && SameDraw(it, items_[run]))
            ++run;
        SetBlend(it.blend);
        SetCull(it.cull);
        // Blended items still test depth but do not write it, so they cannot hide others blended
        // after them.
        SetDepthWrite(!it.blend);
        BindMaterial(*it.material, stats);
        if (state_->vao != it.mesh->vao) {
            glBindVertexArray(it.mesh->vao);
            state_->vao = it.mesh->vao;
        }
        if (run - i > 1)
            DrawInstanced(i, run, stats);
        else
            DrawSingle(it, stats);
        i = run;
    }
}

// Items drawn as copies of one another in one instanced call.
bool GlDevice::SameDraw(const DrawItem& a, const DrawItem& b) {
    // Blended items never join, so they stay separate draws in their sorted order.
    return a.mesh == b.mesh && a.first == b.first && a.count == b.count &&
           a.material == b.material && a.cull == b.cull && !a.blend && !b.blend;
}

void GlDevice::DrawSingle(const DrawItem& it, RenderStats& stats) {
    // The inverse transpose keeps normals perpendicular to the surface under uneven scaling.
    Matrix4x4 normal = it.model.inverse().transpose();
    glUniformMatrix4fv(mesh_->loc[uModel], 1, GL_FALSE, it.model.m);
    glUniformMatrix4fv(mesh_->loc[uNormalMatrix], 1, GL_FALSE, normal.m);
    // The last argument is a byte offset into the index buffer: first index 6 starts at byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(it.count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(it.first) * 4));
    stats.drawCalls++;
}

// Expects a run of items equal under SameDraw, with material and vertex array already bound; only
// the matrices differ.
void GlDevice::DrawInstanced(size_t begin, size_t end, RenderStats& stats) {
    const size_t count = end - begin;
    instanceData_.resize(count * 16);
    for (size_t k = 0; k < count; ++k)
        std::memcpy(&instanceData_[k * 16], items_[begin + k].model.m, kMatrixBytes);
    const size_t bytes = count * kMatrixBytes;
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // A fresh store each batch, so the GPU may still read the last one.
    instanceCap_ = std::max(instanceCap_, bytes);
    // The buffer keeps its name, so the vertex arrays that point at it stay valid. A batch of 100
    // needs 6400 bytes and raises the capacity from 4096 to that.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCap_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instanceData_.data());
    const DrawItem& it = items_[begin];
    glUniform1f(mesh_->loc[uInstanced], 1.0f);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(it.count), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<uintptr_t>(it.first) * 4),
                            static_cast<GLsizei>(count));
    // Put back at once, because DrawSingle and DrawShadows rely on it being 0.
    glUniform1f(mesh_->loc[uInstanced], 0.0f);
    stats.drawCalls++;
    stats.instancedDrawCalls++;
    stats.instances += static_cast<long>(count);
}

// Runs between the opaque and blended passes: the ground must already be in the depth buffer, and
// blended items must go over the blobs.
void GlDevice::DrawShadows(RenderStats& stats) {
    if (shadows_.empty()) return;
    // Every blob of the frame goes into one mesh: one draw for all shadows.
    Mesh& m = *shadowQuad_;
    m.vertices.resize(shadows_.size() * 4);
    m.uv.resize(shadows_.size() * 4);
    auto& tris = m.submeshes[0];
    tris.resize(shadows_.size() * 6);
    for (size_t i = 0; i < shadows_.size(); ++i) {
        const Vector4& s = shadows_[i];
        // Lifted slightly so the blob does not lie in the same plane as the ground; w carries the
        // radius.
        float y = s.y + 0.01f, r = s.w;
        Vector3* v = &m.vertices[i * 4];
        v[0] = {s.x - r, y, s.z - r}, v[1] = {s.x - r, y, s.z + r};
        v[2] = {s.x + r, y, s.z + r}, v[3] = {s.x + r, y, s.z - r};
        Vector2* uv = &m.uv[i * 4];
        uv[0] = {0, 0}, uv[1] = {0, 1}, uv[2] = {1, 1}, uv[3] = {1, 0};
        // Each quad owns four vertices, so the second one has b = 4 and the triangles 4, 5, 6 and
        // 4, 6, 7.
        uint32_t b = static_cast<uint32_t>(i * 4);
        uint32_t* t = &tris[i * 6];
        t[0] = b, t[1] = b + 1, t[2] = b + 2, t[3] = b, t[4] = b + 2, t[5] = b + 3;
    }
    // Without it EnsureMesh would see the old version and draw the previous blobs.
    m.MarkChanged();
    GpuMesh& g = EnsureMesh(m, stats);
    shadowMaterial_->SetColor(Color(0, 0, 0, RenderSettings::shadowStrength));
    // The strength may have changed on the same material object, so the cache is emptied to make
    // BindMaterial send the colour.
    state_->material = nullptr;
    SetBlend(true);
    SetCull(false);
    SetDepthWrite(false);
    BindMaterial(*shadowMaterial_, stats);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values pull the blobs towards the viewer in depth, a second guard against flicker
    // on the ground.
    glPolygonOffset(-1.0f, -2.0f);
    glBindVertexArray(g.vao);
    state_->vao = g.vao;
    Matrix4x4 identity;
    // The vertices are already in world space, so no further transform applies.
    glUniformMatrix4fv(mesh_->loc[uNormalMatrix], 1, GL_FALSE, identity.m);
    glUniformMatrix4fv(mesh_->loc[uModel], 1, GL_FALSE, identity.m);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(tris.size()), GL_UNSIGNED_INT, nullptr);
    stats.drawCalls++;
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Draws one camera into its texture or the screen target. The order of steps matters: clear, sky,
// collect, sort, opaque, shadows, blended.
void GlDevice::RenderCamera(Camera& camera, RenderStats& stats) {
    ProcessReleases();
    Target& target = camera.targetTexture ? EnsureTarget(*camera.targetTexture) : *screen_;
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    Rect pr = camera.pixelRect();
    int x = static_cast<int>(std::lround(pr.x)), y = static_cast<int>(std::lround(pr.y));
    int w = static_cast<int>(std::lround(pr.width)), h = static_cast<int>(std::lround(pr.height));
    // An empty rectangle draws nothing and leaves the target as it was.
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    // glClear ignores the viewport but obeys the scissor, so this keeps a camera covering part of
    // the target from wiping the rest.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    SetDepthWrite(true);
    Matrix4x4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
    switch (camera.clearFlags) {
        case Camera::ClearFlags::Sky:
            // Colour needs no clear, as the sky covers the whole rectangle.
            glClear(GL_DEPTH_BUFFER_BIT);
            DrawSky(camera, viewProj);
            break;
        case Camera::ClearFlags::SolidColor: {
            Color c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case Camera::ClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case Camera::ClearFlags::Nothing:
            break;
    }
    glEnable(GL_DEPTH_TEST);

    CollectItems(camera, viewProj, stats);
    // Keeps the order in which blended items were collected, which the stable sort below uses to
    // settle ties.
    auto transparentFrom = std::stable_partition(items_.begin(), items_.end(),
                                                 [](const DrawItem& d) { return !d.blend; });
    // Ordering by address has no meaning of its own; it only brings equal materials and meshes
    // together to save state changes.
    std::sort(items_.begin(), transparentFrom, [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.order != b.order) return a.order < b.order;
        if (a.material != b.material) return a.material < b.material;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.first < b.first;  // copies of one sub-mesh side by side, for instancing
    });
    // Farthest first, so nearer surfaces blend over those behind them. Queue and sorting order
    // still outrank distance.
    std::stable_sort(transparentFrom, items_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.order != b.order) return a.order < b.order;
        return a.distance > b.distance;
    });

    // Must precede the uniforms below, which go to the program in use.
    glUseProgram(mesh_->id);
    state_->program = mesh_->id;
    // Materials may have been edited since the last camera, so the first one is always sent again.
    state_->material = nullptr;
    glUniformMatrix4fv(mesh_->loc[uViewProj], 1, GL_FALSE, viewProj.m);
    glUniform1f(mesh_->loc[uInstanced], 0.0f);
    Vector3 eye = camera.transform()->position();
    glUniform3f(mesh_->loc[uCameraPos], eye.x, eye.y, eye.z);
    Light* light = Light::main();
    Vector3 dir = light ? light->direction() : RenderSettings::defaultLightDirection;
    // Negated, so the shader receives the opposite of the light's direction, at unit length.
    dir = -dir.normalized();
    Color lc = light ? light->color * light->intensity : RenderSettings::defaultLightColor;
    glUniform3f(mesh_->loc[uLightDir], dir.x, dir.y, dir.z);
    glUniform3f(mesh_->loc[uLightColor], lc.r, lc.g, lc.b);
    Color sky = RenderSettings::ambientSkyColor * RenderSettings::ambientIntensity;
    Color ground = RenderSettings::ambientGroundColor * RenderSettings::ambientIntensity;
    glUniform3f(mesh_->loc[uAmbientSky], sky.r, sky.g, sky.b);
    glUniform3f(mesh_->loc[uAmbientGround], ground.r, ground.g, ground.b);
    // Packed as start, end, on or off, and a spare zero.
    glUniform4f(mesh_->loc[uFog], RenderSettings::fogStartDistance, RenderSettings::fogEndDistance,
                RenderSettings::fog ? 1.0f : 0.0f, 0.0f);
    Color fc = RenderSettings::fogColor;
    glUniform3f(mesh_->loc[uFogColor], fc.r, fc.g, fc.b);

    size_t split = static_cast<size_t>(transparentFrom - items_.begin());
    DrawItems(0, split, stats);
    DrawShadows(stats);
    DrawItems(split, items_.size(), stats);
    SetDepthWrite(true);
    glDisable(GL_SCISSOR_TEST);
}

// Draws the lists in the order given, always onto the screen target, so it belongs after the
// cameras.
void GlDevice::DrawOverlay(const std::vector<const DrawList2D*>& lists, RenderStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, screen_->fbo);
    glViewport(0, 0, screen_->width, screen_->height);
    glDisable(GL_DEPTH_TEST);
    SetBlend(true);
    SetCull(false);
    SetDepthWrite(false);
    glUseProgram(overlay_->id);
    state_->program = overlay_->id;
    state_->material = nullptr;
    glUniform2f(overlay_->loc[uScreen], static_cast<float>(screen_->width),
                static_cast<float>(screen_->height));
    glBindVertexArray(overlayVao_);
    state_->vao = overlayVao_;
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    for (const DrawList2D* list : lists) {
        if (!list || list->empty()) continue;
        size_t vb = list->vertices.size() * sizeof(Vertex2D);
        size_t ib = list->indices.size() * sizeof(uint32_t);
        // At least doubles, so slow growth does not reallocate each time: a capacity of 1000
        // becomes 2000 for 1200 bytes, but 5000 for 5000.
        if (vb > overlayVboCap_) {
            overlayVboCap_ = std::max(vb, overlayVboCap_ * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlayVboCap_), nullptr,
                         GL_STREAM_DRAW);
        }
        if (ib > overlayIboCap_) {
            overlayIboCap_ = std::max(ib, overlayIboCap_ * 2);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlayIboCap_), nullptr,
                         GL_STREAM_DRAW);
        }
        // Every list overwrites the start of the same buffers. GL runs commands in order, so draws
        // already issued still use the earlier contents.
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vb), list->vertices.data());
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib),
                        list->indices.data());
        for (const DrawBatch2D& b : list->batches) {
            if (b.indexCount == 0) continue;
            // A clip without area means no clipping, not that the batch is hidden.
            if (b.clip.width > 0 && b.clip.height > 0) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(static_cast<int>(b.clip.x), static_cast<int>(b.clip.y),
                          static_cast<int>(std::ceil(b.clip.width)),
                          static_cast<int>(std::ceil(b.clip.height)));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            GLuint tex = EnsureTexture(b.texture.get(), stats);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, tex);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<uintptr_t>(b.firstIndex) * 4));
            stats.drawCalls++;
        }
    }
    glDisable(GL_SCISSOR_TEST);
    SetDepthWrite(true);
}

void GlDevice::Finish() {
    glFinish();
}

// Needs the scissor off, as the drawing calls leave it, because a blit obeys it too.
void GlDevice::Present(int windowWidth, int windowHeight) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screen_->fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    bool same = windowWidth == screen_->width && windowHeight == screen_->height;
    // Equal sizes are copied pixel for pixel; otherwise the picture is stretched to the window
    // with smoothing, whatever its aspect.
    glBlitFramebuffer(0, 0, screen_->width, screen_->height, 0, 0, windowWidth, windowHeight,
                      GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, screen_->fbo);
}

// Copies pixels from a target, or from the screen when rt is null, into dest's memory. It returns
// false when a target has not been built yet or the rectangle misses it.
bool GlDevice::Read(const RenderTexture* rt, Rect source, Texture& dest, int destX, int destY) {
    Target* t = screen_.get();
    if (rt) {
        auto it = targets_.find(rt->gpuId());
        if (it == targets_.end()) return false;
        t = it->second.get();
    }
    if (!t->fbo) return false;
    // Cut to the target, because glReadPixels leaves pixels outside the framebuffer undefined.
    int x0 = std::max(0, static_cast<int>(source.x)), y0 = std::max(0, static_cast<int>(source.y));
    int x1 = std::min(t->width, static_cast<int>(source.x + source.width));
    int y1 = std::min(t->height, static_cast<int>(source.y + source.height));
    if (x1 <= x0 || y1 <= y0) return false;
    int w = x1 - x0, h = y1 - y0;
    static std::vector<Color32> buffer;
    buffer.resize(static_cast<size_t>(w) * h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t->fbo);
    // Waits for the GPU to finish the drawing before it, so frequent reads slow the frame.
    glReadPixels(x0, y0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, buffer.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screen_->fbo);
    for (int y = 0; y < h; ++y) {
        int dy = destY + y;
        // Pixels that would fall outside dest are skipped, so the copy may be partial and still
        // return true.
        if (dy < 0 || dy >= dest.height()) continue;
        for (int x = 0; x < w; ++x) {
            int dx = destX + x;
            if (dx < 0 || dx >= dest.width()) continue;
            dest.pixels()[static_cast<size_t>(dy) * dest.width() + dx] =
                buffer[static_cast<size_t>(y) * w + x];
        }
    }
    return true;
}

}  // namespace engine
