// TeamClips: the named clip states of one team member ("idle", "atk", "atk2", "dead") with their
// lengths, the state playing and its speed. The attack cycle asks it for a state's length to
// know when an attack motion has played; each state it starts is cross-faded on the figure's
// own clip player too, so the member is seen kicking, punching and falling.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/anim/animation.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace qv {

class TeamClips final : public ComponentOf<TeamClips> {
 public:
  std::map<std::string, float, std::less<>> lengths;  // state name -> clip length, seconds
  std::string state;                                  // the state last started
  float speed = 1;                                    // playback speed of that state
  // Set while the team is down: the figure keeps its "dead" pose, every other play is ignored.
  bool _isNoMotion = false;

  bool HasState(std::string_view name) const { return lengths.find(name) != lengths.end(); }
  // Length of a state in seconds at speed 1; 0 for a state it does not have.
  float Length(std::string_view name) const {
    auto it = lengths.find(name);
    return it == lengths.end() ? 0 : it->second;
  }
  // Starts a state at speed 1 and cross-fades the figure to it.
  // False when the state is missing or the figure is motionless.
  bool CrossFade(std::string_view name, float fadeSec) {
    if (_isNoMotion || !HasState(name)) return false;
    state = std::string(name);
    speed = 1;
    if (Animation* a = gameObject() ? gameObject()->GetComponentInChildren<Animation>(true) : nullptr)
      a->CrossFade(name, fadeSec);
    return true;
  }
};

// The human members' clips: idle, kick (atk), punch (atk2) and falling down (dead).
inline void AddHumanTeamClips(TeamClips& c) {
  c.lengths = {{"idle", 2.0f}, {"atk", 0.9f}, {"atk2", 0.7f}, {"dead", 1.2f}};
}

// A member whose figure brings its own clips (the bear): those four states as its figure's clip
// player has them, with their own lengths.
inline void AddOwnTeamClips(TeamClips& c, const Animation& figure) {
  c.lengths.clear();
  for (const char* state : {"idle", "atk", "atk2", "dead"})
    if (figure.HasState(state)) c.lengths[state] = figure.StateLength(state);
}

}  // namespace qv
