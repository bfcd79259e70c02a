#include "platform/render/gl/renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_batch.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/scene_pass.h"
#include "platform/render/sprite_source.h"
#include "platform/render/ui_builder.h"
#include "platform/scene/scene.h"
#include "platform/text/font_system.h"

namespace qv {
namespace {

// The mesh shaders come in variants (how the light is worked out, textured, opaque) built from
// one source: a software rasteriser runs both sides of a branch on a uniform for every
// fragment. Each variant is compiled at its first use; only the baked untextured opaque one is
// built at start, to find a broken driver. Vertices arrive in world space (see MeshBatcher).
const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
  gl_Position = uViewProjection * vec4(aPos, 1.0);
  vNormal = aNormal;
  vUv = aUv;
  vColor = aColor;
}
)";

// LIGHT 0: baked into the vertex colour; 1: toon, two soft bands (lit, and a bright shadow);
// 2: Lambert, diffuse over a high ambient. Textures are premultiplied; the output is
// premultiplied for blending, opaque alpha 1.
const char* kMeshFs = R"(
precision highp float;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform vec3 uLightDir;
out vec4 outColor;
void main() {
  vec4 base = vColor;
#if TEXTURED
  vec4 t = texture(uTex, vUv);
#if OPAQUE
  // The picture lies over the material colour (a face over skin).
  base.rgb *= vec3(1.0 - t.a) + t.rgb;
#else
  // Its alpha cuts the surface too.
  base *= vec4(t.rgb / max(t.a, 1e-4), t.a);
#endif
#endif
#if LIGHT == 0
  vec3 c = base.rgb;
#else
  float ndl = dot(normalize(vNormal), uLightDir);
#if LIGHT == 1
  float lit = mix(0.72, 1.0, smoothstep(0.0, 0.08, ndl));
#else
  float lit = 0.55 + 0.45 * max(ndl, 0.0);
#endif
  vec3 c = base.rgb * lit;
#endif
#if OPAQUE
  outColor = vec4(c, 1.0);
#else
  outColor = vec4(c * base.a, base.a);
#endif
}
)";

// Quads come in two variants: textured (one sampler, the batch's atlas or glyph page; both
// hold premultiplied RGBA) and flat (the vertex colour alone). A fragment shader that chose
// between two samplers per fragment paid for both fetches on a software rasteriser.
const char* kQuadVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
  gl_Position = uMatrix * vec4(aPos, 1.0);
  vUv = aUv;
  vColor = aColor;
}
)";

const char* kQuadFs = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 outColor;
void main() {
  outColor = texture(uTex, vUv) * vColor;
}
)";

const char* kFlatFs = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
out vec4 outColor;
void main() {
  outColor = vColor;
}
)";

// Towards the light: from above, on the camera's side, slightly left.
const Vec3 kLightDir = Vec3{-0.35f, 0.75f, -0.55f}.Normalized();
constexpr int64_t kMeshIdleFrames = 300;

struct Texture {
  GLuint id = 0;
  int w = 0, h = 0;
};

struct VertexAttrib {
  GLint size;
  GLenum type;
  GLboolean normalized;
  size_t offset;
};

// A vertex array with its vertex and index buffers; attribute i is the i-th of the layout.
struct VertexStream {
  GLuint vao = 0, vbo = 0, ibo = 0;
  void Create(GLsizei stride, std::initializer_list<VertexAttrib> layout) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    GLuint i = 0;
    for (const VertexAttrib& a : layout) {
      glEnableVertexAttribArray(i);
      glVertexAttribPointer(i++, a.size, a.type, a.normalized, stride, reinterpret_cast<void*>(a.offset));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBindVertexArray(0);
  }
  void Destroy() {
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
  }
};

// One linked mesh program. `tried` with id 0: it failed to build (logged once).
struct MeshProgram {
  GLuint id = 0;
  bool tried = false;
  GLint uViewProjection = -1;
};

constexpr int kMeshLights = 3;
constexpr int kMeshVariants = kMeshLights * 2 * 2;

int MeshVariant(const MeshBatchKey& k) {
  return (static_cast<int>(k.light) * 2 + (k.textured ? 1 : 0)) * 2 + (k.opaque ? 1 : 0);
}

void SetTextureParams() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// (Re)creates t as w x h when its size differs; returns true when it was (re)created.
bool EnsureTexture(Texture& t, int w, int h) {
  if (t.id && t.w == w && t.h == h) return false;
  if (!t.id) glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  SetTextureParams();
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  t.w = w;
  t.h = h;
  return true;
}

}  // namespace

struct Renderer::Impl {
  SpriteRegistry registry;
  std::unique_ptr<text::FontSystem> fonts;
  std::unique_ptr<SpriteSource> sprites;
  std::unique_ptr<UiBuilder> ui;
  ScenePass pass;
  MeshBatcher batcher{kLightDir};
  std::vector<std::pair<size_t, const ParticleSystem*>> particleMarks;  // drawn before batch .first
  DrawList quads;
  Stats stats;
  int64_t frame = 0;
  int width = 0, height = 0;

  MeshProgram meshPrograms[kMeshVariants];
  GLuint quadProgram = 0, flatProgram = 0;
  GLint uMatrix = -1, uFlatMatrix = -1;
  // The depth buffer holds something a later camera must not see: set by drawing meshes,
  // cleared lazily before the next camera draws meshes (a camera without meshes clears none).
  bool depthWritten = true;
  VertexStream quadStream;
  size_t quadIndexCapacity = 0;  // quads the index buffer covers
  VertexStream meshStream;
  GLuint dummyTex = 0;
  std::vector<Texture> atlasTex, glyphTex;

  ~Impl();
  bool Init(std::string* why);
  const MeshProgram* MeshProgramFor(int variant, std::string* why = nullptr);
  void SyncTextures();
  void EnsureQuadIndices(size_t quads);
  void DrawQuads(const DrawList& list, const Mat4& matrix);
  void BatchMeshes(const CameraView& view);
  void DrawMeshBatch(const MeshBatch& b, const CameraView& view);
  void DrawParticles(const ParticleSystem& ps, const CameraView& view, const ClipRect& whole, bool clipped);
  void DrawCamera(const Scene& scene, const Camera& cam);
  void DrawUi(const Camera* cam);
};

Renderer::Impl::~Impl() {
  meshStream.Destroy();
  quadStream.Destroy();
  for (auto* list : {&atlasTex, &glyphTex})
    for (Texture& t : *list) glDeleteTextures(1, &t.id);
  glDeleteTextures(1, &dummyTex);
  for (MeshProgram& p : meshPrograms) glDeleteProgram(p.id);
  glDeleteProgram(quadProgram);
  glDeleteProgram(flatProgram);
}

const MeshProgram* Renderer::Impl::MeshProgramFor(int variant, std::string* why) {
  MeshProgram& p = meshPrograms[variant];
  if (p.tried) return p.id ? &p : nullptr;
  p.tried = true;
  const int light = variant / 4, textured = variant / 2 % 2, opaque = variant % 2;
  const std::string head = "#version 300 es\n#define LIGHT " + std::to_string(light) + "\n#define TEXTURED " +
                           std::to_string(textured) + "\n#define OPAQUE " + std::to_string(opaque) + "\n";
  const std::string vs = head + kMeshVs, fs = head + kMeshFs;
  std::string reason;
  p.id = gl::BuildProgram(vs.c_str(), fs.c_str(), &reason);
  if (!p.id) {
    LogLine("render: mesh shader " + std::to_string(variant) + " not built (" + reason + "); its meshes are not drawn");
    if (why) *why = reason;
    return nullptr;
  }
  p.uViewProjection = glGetUniformLocation(p.id, "uViewProjection");
  glUseProgram(p.id);
  glUniform1i(glGetUniformLocation(p.id, "uTex"), 0);
  glUniform3f(glGetUniformLocation(p.id, "uLightDir"), kLightDir.x, kLightDir.y, kLightDir.z);
  return &p;
}

bool Renderer::Impl::Init(std::string* why) {
  if (!MeshProgramFor(MeshVariant(MeshBatchKey{}), why)) return false;
  quadProgram = gl::BuildProgram(kQuadVs, kQuadFs, why);
  flatProgram = quadProgram ? gl::BuildProgram(kQuadVs, kFlatFs, why) : 0;
  if (!quadProgram || !flatProgram) return false;
  uMatrix = glGetUniformLocation(quadProgram, "uMatrix");
  uFlatMatrix = glGetUniformLocation(flatProgram, "uMatrix");
  glUseProgram(quadProgram);
  glUniform1i(glGetUniformLocation(quadProgram, "uTex"), 0);

  using A = VertexAttrib;
  quadStream.Create(sizeof(DrawVertex), {A{3, GL_FLOAT, GL_FALSE, offsetof(DrawVertex, x)},
                                         A{2, GL_FLOAT, GL_FALSE, offsetof(DrawVertex, u)},
                                         A{4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(DrawVertex, color)}});
  meshStream.Create(
      sizeof(MeshVertex),
      {A{3, GL_FLOAT, GL_FALSE, offsetof(MeshVertex, position)}, A{3, GL_FLOAT, GL_FALSE, offsetof(MeshVertex, normal)},
       A{2, GL_FLOAT, GL_FALSE, offsetof(MeshVertex, uv)}, A{4, GL_FLOAT, GL_FALSE, offsetof(MeshVertex, color)}});

  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &dummyTex);
  glBindTexture(GL_TEXTURE_2D, dummyTex);
  SetTextureParams();
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);

  std::string fontWhy;
  fonts = text::FontSystem::Create(&fontWhy);
  if (!fonts) LogLine("render: no fonts (" + fontWhy + "); text is not drawn");
  sprites = std::make_unique<SpriteSource>(registry, fonts.get());
  ui = std::make_unique<UiBuilder>(*sprites, fonts.get());
  if (GLenum err = glGetError(); err != GL_NO_ERROR) {
    *why = "GL error " + std::to_string(err) + " during set-up";
    return false;
  }
  return true;
}

void Renderer::Impl::SyncTextures() {
  const auto& pages = sprites->Atlas().Pages();
  atlasTex.resize(pages.size());
  for (size_t i = 0; i < pages.size(); ++i) {
    bool fresh = EnsureTexture(atlasTex[i], pages[i].size, pages[i].size);
    if (!fresh && !pages[i].dirty) continue;
    glBindTexture(GL_TEXTURE_2D, atlasTex[i].id);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, pages[i].size, pages[i].size, GL_RGBA, GL_UNSIGNED_BYTE,
                    pages[i].rgba.data());
  }
  sprites->Atlas().ClearDirty();
  if (!fonts) return;
  const auto& glyphs = fonts->Pages();
  glyphTex.resize(glyphs.size());
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const text::AtlasPage& p = glyphs[i];
    bool fresh = EnsureTexture(glyphTex[i], p.width, p.height);
    if (!fresh && !p.dirty) continue;
    int top = fresh ? 0 : std::clamp(p.dirtyTop, 0, p.height),
        bottom = fresh ? p.height : std::clamp(p.dirtyBottom, 0, p.height);
    if (bottom <= top) top = 0, bottom = p.height;
    glBindTexture(GL_TEXTURE_2D, glyphTex[i].id);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, p.width, bottom - top, GL_RGBA, GL_UNSIGNED_BYTE,
                    p.rgba.data() + static_cast<size_t>(top) * p.width * 4);
  }
  fonts->ClearDirty();
}

void Renderer::Impl::EnsureQuadIndices(size_t quads) {
  if (quads <= quadIndexCapacity) return;
  size_t cap = std::max<size_t>(1024, quadIndexCapacity);
  while (cap < quads) cap *= 2;
  std::vector<uint32_t> idx(cap * 6);
  for (uint32_t q = 0; q < cap; ++q) {
    uint32_t v = q * 4;
    const uint32_t six[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
    std::copy(six, six + 6, idx.begin() + q * 6);
  }
  glBindVertexArray(quadStream.vao);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadStream.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
               GL_STATIC_DRAW);
  quadIndexCapacity = cap;
}

void Renderer::Impl::DrawQuads(const DrawList& list, const Mat4& matrix) {
  if (list.QuadCount() == 0) return;
  SyncTextures();
  EnsureQuadIndices(list.QuadCount());
  glBindVertexArray(quadStream.vao);
  glBindBuffer(GL_ARRAY_BUFFER, quadStream.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.Vertices().size() * sizeof(DrawVertex)),
               list.Vertices().data(), GL_STREAM_DRAW);
  glEnable(GL_SCISSOR_TEST);
  glActiveTexture(GL_TEXTURE0);
  // State is set only where it changes from one batch to the next.
  GLuint program = 0, texture = 0;
  bool blending = true;
  ClipRect scissor{-1, -1, -1, -1};
  for (const DrawBatch& b : list.Batches()) {
    const bool flat = b.tex.source == TexRef::Source::None;
    GLuint want = flat ? flatProgram : quadProgram;
    if (want != program) {
      program = want;
      glUseProgram(program);
      glUniformMatrix4fv(flat ? uFlatMatrix : uMatrix, 1, GL_FALSE, matrix.m);
    }
    if (!flat) {
      const std::vector<Texture>& pages = b.tex.source == TexRef::Source::Atlas ? atlasTex : glyphTex;
      size_t page = static_cast<size_t>(b.tex.page);
      GLuint id = b.tex.page >= 0 && page < pages.size() ? pages[page].id : dummyTex;
      if (id != texture) {
        texture = id;
        glBindTexture(GL_TEXTURE_2D, id);
      }
    }
    bool blend = !(flat && b.opaque);
    if (blend != blending) {
      blending = blend;
      if (blend) glEnable(GL_BLEND);
      else glDisable(GL_BLEND);
    }
    if (!(b.clip == scissor)) {
      scissor = b.clip;
      glScissor(b.clip.x, b.clip.y, b.clip.w, b.clip.h);
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(b.firstQuad) * 6 * sizeof(uint32_t)));
    ++stats.drawCalls;
  }
  if (!blending) glEnable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

// One stream for every mesh batch of the camera, uploaded once.
void Renderer::Impl::BatchMeshes(const CameraView& view) {
  auto lookup = [this](const std::string& sprite, TexRef* tex, Rect* uv) {
    SpriteSource::Resolved r = sprites->Resolve(sprite);
    if (r.kind != SpriteSource::Kind::Image) return false;
    *tex = r.image.tex;
    *uv = r.image.uv;
    return true;
  };
  batcher.Begin(frame, view.position);
  batcher.AddOpaque(pass.opaque, lookup);
  particleMarks.clear();
  for (const TransparentDraw& t : pass.transparent) {
    if (t.particles) {
      batcher.Break();
      particleMarks.push_back({batcher.Batches().size(), t.particles});
    } else {
      batcher.AddTransparent(pass.transparentMeshes[static_cast<size_t>(t.mesh)], lookup);
    }
  }
  if (batcher.Indices().empty()) return;
  glBindVertexArray(meshStream.vao);
  glBindBuffer(GL_ARRAY_BUFFER, meshStream.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batcher.Vertices().size() * sizeof(MeshVertex)),
               batcher.Vertices().data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(batcher.Indices().size() * sizeof(uint32_t)),
               batcher.Indices().data(), GL_STREAM_DRAW);
  glBindVertexArray(0);
  SyncTextures();  // resolving the textures may have drawn new pictures into the atlas
}

void Renderer::Impl::DrawMeshBatch(const MeshBatch& b, const CameraView& view) {
  const MeshProgram* prog = MeshProgramFor(MeshVariant(b.key));
  if (!prog || b.indexCount == 0) return;
  glUseProgram(prog->id);
  glUniformMatrix4fv(prog->uViewProjection, 1, GL_FALSE, view.viewProjection.m);
  if (b.key.textured) {
    const std::vector<Texture>& pages = b.key.tex.source == TexRef::Source::Atlas ? atlasTex : glyphTex;
    size_t page = static_cast<size_t>(b.key.tex.page);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, page < pages.size() ? pages[page].id : dummyTex);
  }
  glBindVertexArray(meshStream.vao);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(static_cast<uintptr_t>(b.firstIndex) * sizeof(uint32_t)));
  glBindVertexArray(0);
  ++stats.drawCalls;
  stats.meshDraws += b.parts;
  ++stats.meshBatches;
}

void Renderer::Impl::DrawParticles(const ParticleSystem& ps, const CameraView& view, const ClipRect& whole,
                                   bool clipped) {
  quads.Clear();
  ScenePass::ParticleQuads(ps, view, *sprites, whole, quads);
  stats.particleQuads += static_cast<int>(quads.QuadCount());
  glDisable(GL_CULL_FACE);
  DrawQuads(quads, view.viewProjection);
  if (clipped) {  // the quads leave the scissor off
    glEnable(GL_SCISSOR_TEST);
    glScissor(whole.x, whole.y, whole.w, whole.h);
  }
  glEnable(GL_CULL_FACE);
}

void Renderer::Impl::DrawCamera(const Scene& scene, const Camera& cam) {
  CameraView view = ScenePass::ViewOf(cam, height > 0 ? static_cast<float>(width) / height : 1);
  glDepthMask(GL_TRUE);
  pass.Collect(scene, view);
  // Depth is cleared only for a camera that tests against it, and only when something wrote
  // it since the last clear: on a software rasteriser a clear costs a pass over the buffer.
  const bool usesDepth = !pass.opaque.empty() || !pass.transparent.empty();
  GLbitfield clear = 0;
  if (usesDepth && depthWritten) {
    clear |= GL_DEPTH_BUFFER_BIT;
    depthWritten = false;
  }
  if (cam.clearColor) {
    const Color& bg = cam.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1);
    clear |= GL_COLOR_BUFFER_BIT;
  }
  if (clear) glClear(clear);
  const Rect& clip = cam.viewportClip;
  bool clipped = clip.x > 0 || clip.y > 0 || clip.w < 1 || clip.h < 1;
  if (clipped) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(clip.x * width), static_cast<GLint>(clip.y * height),
              static_cast<GLsizei>(clip.w * width + 0.5f), static_cast<GLsizei>(clip.h * height + 0.5f));
  }
  BatchMeshes(view);
  const std::vector<MeshBatch>& batches = batcher.Batches();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // mirrored parts had their winding turned by the batcher
  glDisable(GL_BLEND);
  size_t next = 0;
  // Each opaque batch is handed to the rasteriser as soon as it is submitted, so its pixels are
  // filled while the next batch's triangles are still being set up: on llvmpipe at 1080 x 1920
  // the battle frame takes 16-17 ms with these flushes and 19.5-21 ms without (same run, quiet
  // machine). The price: the driver starts a binning scene at every flush and keeps memory for
  // the busiest frames it has drawn, and more of it stays after a busy spell with flushes inside
  // the frame than without (bench/gl_content_memory).
  for (; next < batches.size() && batches[next].key.opaque; ++next) {
    DrawMeshBatch(batches[next], view);
    glFlush();
  }
  if (next > 0) depthWritten = true;

  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  const ClipRect whole =
      clipped ? ClipRect{static_cast<int>(clip.x * width), static_cast<int>(clip.y * height),
                         static_cast<int>(clip.w * width + 0.5f), static_cast<int>(clip.h * height + 0.5f)}
              : ClipRect{0, 0, width, height};
  size_t mark = 0;
  for (; next <= batches.size(); ++next) {
    for (; mark < particleMarks.size() && particleMarks[mark].first == next; ++mark)
      DrawParticles(*particleMarks[mark].second, view, whole, clipped);
    if (next < batches.size()) DrawMeshBatch(batches[next], view);
  }
  glDepthMask(GL_TRUE);
  glFrontFace(GL_CW);
  if (clipped) glDisable(GL_SCISSOR_TEST);
  DrawUi(&cam);
}

void Renderer::Impl::DrawUi(const Camera* cam) {
  quads.Clear();
  Vec2 screen{static_cast<float>(width), static_cast<float>(height)};
  uint64_t generation = fonts ? fonts->Generation() : 0;
  ui->Emit(cam, screen, quads);
  // Laying out wiped the glyph atlas part-way: the earlier quads point at lost glyphs.
  if (fonts && fonts->Generation() != generation) {
    quads.Clear();
    ui->Emit(cam, screen, quads);
  }
  if (quads.QuadCount() == 0) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  stats.uiQuads += static_cast<int>(quads.QuadCount());
  stats.uiBatches += static_cast<int>(quads.Batches().size());
  DrawQuads(quads, Mat4::Ortho2D(screen.x, screen.y));
}

Renderer::Renderer() : m(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::Create(std::string* why) {
  std::unique_ptr<Renderer> r(new Renderer());
  std::string reason;
  if (!r->m->Init(&reason)) {
    if (why) *why = "renderer: " + reason;
    return nullptr;
  }
  return r;
}

SpriteRegistry& Renderer::Sprites() { return m->registry; }
const Renderer::Stats& Renderer::LastFrame() const { return m->stats; }

void Renderer::Draw(const Scene* scene, int width, int height) {
  Impl& d = *m;
  ++d.frame;
  d.stats = {};
  d.stats.text = d.fonts != nullptr;
  d.width = width;
  d.height = height;
  if (width <= 0 || height <= 0) return;  // minimised: nothing to draw into
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  std::vector<const Camera*> cameras;
  if (scene) cameras = ScenePass::Cameras(*scene);
  d.depthWritten = true;  // whatever the last frame left
  if (cameras.empty() || !cameras.front()->clearColor) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  if (scene) {
    d.ui->Collect(*scene);
    for (const Camera* cam : cameras) d.DrawCamera(*scene, *cam);
    d.DrawUi(nullptr);
  }
  if (d.frame % 60 == 0) d.batcher.Evict(kMeshIdleFrames);
}

}  // namespace qv
