#include "content/boot_scene.h"

#include "content/ui_kit.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"

namespace qv {

void BuildBootScene(Scene& s) {
  GameObject* camObj = GameObject::Create(s, "Main Camera");
  auto* cam = camObj->AddComponent<Camera>();
  cam->cullingMask = 0;
  cam->backgroundColor = {0.98f, 0.86f, 0.55f, 1};

  GameObject* canvasObj = GameObject::Create(s, "Canvas");
  canvasObj->AddComponent<Canvas>();
  Transform& cv = canvasObj->transform();
  cv.MakeRect();
  cv.Rect().sizeDelta = {750, 1334};
  cv.SetLocalPosition({375, 667, 0});
  ui::AddImage(ui::Fill(s, &cv, "Bg"), {0.98f, 0.86f, 0.55f, 1});
  ui::MakeLabel(s, &cv, "TitleJp", {0.5f, 0.5f}, {0, 330}, {700, 160}, "", 72, {0.3f, 0.15f, 0.05f, 1});
  ui::MakeLabel(s, &cv, "TitleEn", {0.5f, 0.5f}, {0, 330}, {700, 160}, "", 72, {0.3f, 0.15f, 0.05f, 1});
  ui::MakeLabel(s, &cv, "MessageTxt", {0.5f, 0.5f}, {0, 0}, {700, 360}, "", 40, {0.2f, 0.1f, 0.05f, 1});
  ui::MakeLabel(s, &cv, "LoadingTxt", {0.5f, 0}, {0, 220}, {400, 60}, "Loading", 34, {0.2f, 0.1f, 0.05f, 1});
  ui::MakeLabel(s, &cv, "PerTxt", {0.5f, 0}, {0, 160}, {400, 50}, "", 28, {0.2f, 0.1f, 0.05f, 1});
}

}  // namespace qv
