/*
 * Keeps builders and texture sizes by path, and builds each template on its first Load. The
 * result, null included, goes into the cache, which is asked first from then on, so a builder
 * registered after that has no effect on the path.
 */
#include "platform/resources/resources.h"

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace qv {

void Resources::Register(std::string path, Builder builder) { m_exact[std::move(path)] = std::move(builder); }

void Resources::RegisterFolder(std::string prefix, Builder builder) {
  m_folders[std::move(prefix)] = std::move(builder);
}

void Resources::RegisterTexture(std::string path, int width, int height) {
  TextureInfo info{path, width, height};
  m_textures[std::move(path)] = std::move(info);
}

GameObject* Resources::Load(std::string_view path) {
  if (auto it = m_cache.find(path); it != m_cache.end()) return it->second;
  const Builder* b = nullptr;
  if (auto it = m_exact.find(path); it != m_exact.end()) {
    b = &it->second;
  } else {
    // Longest registered prefix wins.
    size_t best = 0;
    // With "Avatar/" and "Avatar/Gold/" registered, "Avatar/Gold/7" goes to the second, 12
    // characters against 7. A path equal to the prefix does not match, since something must follow
    // it.
    for (auto& [prefix, builder] : m_folders)
      if (path.size() > prefix.size() && path.substr(0, prefix.size()) == prefix && prefix.size() > best) {
        best = prefix.size();
        b = &builder;
      }
  }
  GameObject* t = nullptr;
  if (b) {
    t = (*b)(m_holder, path);
    // A builder that returns null is counted as well.
    ++m_builds;
    if (t) t->SetName(std::string(path));
  }
  m_cache.emplace(std::string(path), t);
  return t;
}

const TextureInfo* Resources::LoadTexture(std::string_view path) const {
  auto it = m_textures.find(path);
  return it == m_textures.end() ? nullptr : &it->second;
}

}  // namespace qv
