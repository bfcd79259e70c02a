// Renderer: draws a Scene with OpenGL ES 3.0 into the current framebuffer.
//
// Per frame: the cameras in depth order, each clearing to its background colour (or depth
// only), its opaque meshes, then transparent meshes and particles back to front, then the
// camera-space canvases it draws; last the screen-overlay canvases. Meshes are shaded by their
// material (toon, Lambert or unlit) under one directional light and an ambient term. UI and
// particles are premultiplied-alpha quads batched by texture and clip rectangle. GPU copies of
// meshes are kept by mesh id and revision and dropped when unused for a while.
//
// Without a window there is no Renderer: the headless backend draws nothing, and nothing
// outside this folder and sdl/ touches GL. Main thread only, with its context current.
#pragma once

#include <memory>
#include <string>

namespace qv {

class Scene;
class SpriteRegistry;

class Renderer {
 public:
  struct Stats {
    int drawCalls = 0;
    int meshDraws = 0;    // mesh parts drawn
    int meshBatches = 0;  // the draw calls they took
    int particleQuads = 0;
    int uiQuads = 0;
    int uiBatches = 0;
    bool text = false;  // a font system is available
  };

  // Needs a current OpenGL ES 3 context; null with the reason when the shaders do not build.
  // Without fonts it still draws everything but text (the reason is logged).
  static std::unique_ptr<Renderer> Create(std::string* why);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws `scene` (null: a black frame) into a width x height framebuffer. Does not swap.
  void Draw(const Scene* scene, int width, int height);
  // Sprite definitions (built in, plus what the game registers).
  SpriteRegistry& Sprites();
  const Stats& LastFrame() const;

 private:
  Renderer();
  struct Impl;
  std::unique_ptr<Impl> m;
};

}  // namespace qv
