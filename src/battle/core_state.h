// Fields of the controller that belong to the core services: the integer read cache of the
// save store, the language and platform flags, the frame-timer host and the text constants.
// Data only; the operations are declared in battle/com.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/format.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"

namespace qv {

struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct CoreState {
  // Last value read or written per integer key; replaced by an empty map at each game-scene
  // start, never trimmed. Floats and strings are never cached.
  std::unordered_map<std::string, int64_t, StringHash, std::equal_to<>> _LoadLocalLongMap;

  static inline bool _isE = false;    // English texts when true (start-up, language switch)
  static inline bool _isIOS = false;  // platform flag, valid once _isInit_isIOS
  static inline bool _isInit_isIOS = false;
  static inline std::string _Application_systemLanguage;  // determined on first use
  static inline bool _isInit_systemLanguage = false;
  static inline bool _isInit_isEditor = false;
  static inline bool _isEditor = false;

  // Empty host object of the frame timers and character components (created at start-up).
  static inline Ref<GameObject> _script;

  static constexpr std::string_view _Format_Comma = qv::_Format_Comma;
  static constexpr std::string_view _MAN_str = qv::_MAN_str;
  static constexpr std::string_view _OKU_str = qv::_OKU_str;
  static constexpr std::string_view _CYOU_str = qv::_CYOU_str;
  static constexpr std::string_view _KEI_str = qv::_KEI_str;
  static constexpr std::string_view _GAI_str = qv::_GAI_str;
  static constexpr std::string_view _sprite_1 = qv::_sprite_1;
  static constexpr std::string_view _sprite_0 = qv::_sprite_0;
  static constexpr std::string_view _SLASH = qv::_SLASH;
  static constexpr std::string_view _SHARP = qv::_SHARP;
  static constexpr std::string_view _EMPTY = qv::_EMPTY;
};

}  // namespace qv
