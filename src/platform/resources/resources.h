// Resource templates by path: a registry of builders (exact paths, and folder families such as
// "Avatar/" whose builder takes the rest of the path) and the cache of built templates.
//
// A template is built once, on first request, as an inactive root of the scene manager's
// holder scene; game code copies it with GameObject::Clone. A path that no builder serves is
// remembered as missing too, so it is looked up only once. Textures are named by path; the
// registry knows which names exist and their pixel size (the renderer owns the pixels).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/math.h"

namespace qv {

class GameObject;
class Scene;

struct TextureInfo {
  std::string path;
  int width = 0, height = 0;
};

class Resources {
 public:
  // Builds the template for `path` as a root of `holder`; returns it, or null when it cannot.
  using Builder = std::function<GameObject*(Scene& holder, std::string_view path)>;

  explicit Resources(Scene& holder) : m_holder(holder) {}
  void Register(std::string path, Builder builder);
  // Serves every path that starts with `prefix` (unless an exact path is registered).
  void RegisterFolder(std::string prefix, Builder builder);
  void RegisterTexture(std::string path, int width, int height);

  // The cached template, building it on first use; null when no builder serves the path.
  GameObject* Load(std::string_view path);
  const TextureInfo* LoadTexture(std::string_view path) const;
  // How many times a template was built (each path at most once per run).
  int BuildCount() const { return m_builds; }

 private:
  Scene& m_holder;
  std::map<std::string, Builder, std::less<>> m_exact;
  std::map<std::string, Builder, std::less<>> m_folders;
  std::map<std::string, GameObject*, std::less<>> m_cache;  // null: known missing
  std::map<std::string, TextureInfo, std::less<>> m_textures;
  int m_builds = 0;
};

}  // namespace qv
