// ScenePass: what each camera draws of the 3D scene, decided without GL. Cameras that are
// active and enabled draw in ascending depth (scene order among equals). Per camera: the mesh
// renderers and particle systems on layers in its culling mask, opaque ones front to back
// (cheaper to fill), then transparent materials and particles back to front; particles become
// camera-facing quads (back to front inside a system unless additive).
#pragma once

#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/mat4.h"

namespace qv {

class Camera;
class GameObject;
class Mesh;
class MeshRenderer;
class ParticleSystem;
class Scene;
class SpriteSource;
struct Material;

struct CameraView {
  const Camera* camera = nullptr;
  Mat4 view, projection, viewProjection;
  Vec3 position, forward, right, up;
};

struct MeshDraw {
  const Mesh* mesh = nullptr;
  int submesh = 0;
  const Material* material = nullptr;
  Mat4 model;
  float normalMatrix[9];
  float depth = 0;  // along the camera's forward axis
};

struct TransparentDraw {
  int mesh = -1;  // index into ScenePass::transparentMeshes, or
  const ParticleSystem* particles = nullptr;
  float depth = 0;
};

class ScenePass {
 public:
  // Cameras that draw this frame, in drawing order.
  static std::vector<const Camera*> Cameras(const Scene& scene);
  static CameraView ViewOf(const Camera& camera, float aspect);

  // Gathers what `view`'s camera sees of the scene.
  void Collect(const Scene& scene, const CameraView& view);
  // Appends a particle system's quads, in world space, to `out` (no clipping: `clip` is the
  // whole output).
  static void ParticleQuads(const ParticleSystem& ps, const CameraView& view, SpriteSource& sprites,
                            const ClipRect& clip, DrawList& out);

  std::vector<MeshDraw> opaque;
  std::vector<MeshDraw> transparentMeshes;
  std::vector<TransparentDraw> transparent;  // far to near

 private:
  void Walk(const GameObject& o, const CameraView& view);
  std::vector<const ParticleSystem*> m_particles;
};

}  // namespace qv
