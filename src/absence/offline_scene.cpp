// The scene objects of the return reward: the cheering figures and their clip players.
#include "battle/com.h"
#include "platform/scene/scene_lookup.h"

namespace qv {

void Com::BindAbsenceScene(Scene& scene) {
  SceneLookup b(scene);
  _yorokobi_gumi = b.Obj("Canvas/Celebration/YorokobiGumi");
  if (GameObject* g = _yorokobi_gumi.get()) _yorokobi_home = g->transform().Rect().anchoredPosition;
  Ref<Animation>* players[] = {&_yorokobi_anime_1, &_yorokobi_anime_2, &_yorokobi_anime_3};
  for (int i = 0; i < 3; ++i)
    if (GameObject* kid = b.Obj(("Canvas/Celebration/YorokobiGumi/Kid" + std::to_string(i + 1)).c_str()))
      *players[i] = kid->GetComponent<Animation>();
}

}  // namespace qv
