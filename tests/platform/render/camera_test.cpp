// The camera's conversions against the matrices the renderer draws with: a world point that the
// view and projection put at some pixel is the point WorldToScreenPoint names, and
// ScreenToWorldPoint takes it back.
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include "platform/render/mat4.h"
#include "render_scene.h"

namespace qv {
namespace {

struct Pose {
  Vec3 position, euler;
  float fov;
};

const Pose kPoses[] = {
    {{0, 0, 0}, {0, 0, 0}, 60},
    {{0, 1, -4.2f}, {6, 0, 0}, 40},    // the battle camera
    {{3, -2, 5}, {-30, 135, 10}, 75},  // turned about every axis
    {{-1, 4, 2}, {80, -60, 0}, 25},
};

const Vec3 kPoints[] = {{0, 0, 5}, {1, 2, 3}, {-2, 0.5f, 8}, {0.3f, -1, 1.5f}};

TEST(Camera, MatricesPutWorldPointsWhereWorldToScreenPointSays) {
  testing::RenderScene s;
  auto* cam = s.Make("Camera")->AddComponent<Camera>();
  Camera::SetScreenSize(1080, 1920);
  const float aspect = 1080.0f / 1920.0f;
  for (const Pose& pose : kPoses) {
    cam->transform().SetPosition(pose.position);
    cam->transform().SetEulerAngles(pose.euler);
    cam->fieldOfView = pose.fov;
    Mat4 view, proj;
    cam->ViewMatrix(view.m);
    cam->ProjectionMatrix(aspect, proj.m);
    Mat4 vp = proj * view;
    for (Vec3 local : kPoints) {
      // Points placed in front of the camera, in its own frame.
      Vec3 world = cam->transform().TransformPoint(local);
      SCOPED_TRACE(::testing::Message() << "pose fov " << pose.fov << " point " << local.x << "," << local.y << ","
                                        << local.z);
      float clip[4];
      vp.MulPoint(world, clip);
      ASSERT_GT(clip[3], 0);
      Vec3 screen = cam->WorldToScreenPoint(world);
      EXPECT_NEAR((clip[0] / clip[3] * 0.5f + 0.5f) * 1080, screen.x, 0.05f);
      EXPECT_NEAR((clip[1] / clip[3] * 0.5f + 0.5f) * 1920, screen.y, 0.05f);
      EXPECT_NEAR(screen.z, local.z, 1e-3f);  // distance along the view axis
      EXPECT_GT(clip[2] / clip[3], -1);       // inside the depth range
      EXPECT_LT(clip[2] / clip[3], 1);
      Vec3 back = cam->ScreenToWorldPoint(screen);
      EXPECT_NEAR(back.x, world.x, 1e-3f);
      EXPECT_NEAR(back.y, world.y, 1e-3f);
      EXPECT_NEAR(back.z, world.z, 1e-3f);
    }
  }
  Camera::SetScreenSize(750, 1334);
}

TEST(Camera, RightOfTheCameraIsRightOnScreenAndUpIsUp) {
  testing::RenderScene s;
  auto* cam = s.Make("Camera")->AddComponent<Camera>();
  Camera::SetScreenSize(750, 1334);
  cam->transform().SetPosition({0, 0, -5});
  Vec3 centre = cam->WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(centre.x, 375, 1e-3f);
  EXPECT_NEAR(centre.y, 667, 1e-3f);
  EXPECT_GT(cam->WorldToScreenPoint({1, 0, 0}).x, centre.x);
  EXPECT_GT(cam->WorldToScreenPoint({0, 1, 0}).y, centre.y);
  // Turned to face back along -z, world +x is on the left.
  cam->transform().SetPosition({0, 0, 5});
  cam->transform().SetEulerAngles({0, 180, 0});
  EXPECT_LT(cam->WorldToScreenPoint({1, 0, 0}).x, 375);
}

TEST(Camera, DrawsOnlyTheLayersOfItsMask) {
  Camera cam;
  cam.cullingMask = 1u << 10;
  for (int layer : {-1, 0, 9, 11, 31, 32, 40}) EXPECT_FALSE(cam.DrawsLayer(layer)) << layer;
  EXPECT_TRUE(cam.DrawsLayer(10));
}

}  // namespace
}  // namespace qv
