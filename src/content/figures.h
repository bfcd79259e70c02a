// Figures made of simple meshes on named bones, for every "Avatar/", "Gem/" and "Body/" path
// (the enemies and the team members): hips, spine, chest, neck, head, arms, hands, legs and feet
// in the bone names the game searches for ("Root/J_Bip_C_Hips/…", "J_Bip_C_Head", hand bones), materials named
// "body", "skin", "hair" and "_face_", coloured from the avatar's name, with the clip states
// "idle", "run", "atk", "atk2" and "dead". Everything is on the battle layer (10).
#pragma once

#include <string_view>

namespace qv {

class GameObject;
class Resources;
class Scene;

GameObject* BuildFigure(Scene& holder, std::string_view path);
void RegisterFigureTemplates(Resources& resources);

}  // namespace qv
