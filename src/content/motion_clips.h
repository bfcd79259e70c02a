// Motion clips: keyframed poses on the humanoid bones, one clip per motion name of the motion
// tables, built from a small pose library: each name of the tables is a move of its own (its key
// poses, counts and length written out, or a family recipe such as a sword cut where the name
// picks its own cut), so no two names look like one move unless they name the same one. A name
// outside the tables gets a dance drawn from its own letters. Also the standard states of every humanoid
// ("idle", "walk", "run", "kamae", "zombie_attack", "kick") and the team's ("atk", "atk2", "dead").
#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace qv {

class Animation;
struct AnimClip;

// The clip of a motion name (prefixes such as "f02@" are part of the name); never null.
std::shared_ptr<const AnimClip> MotionClip(std::string_view name);
// Every clip of the motion tables (ordinary, boss, sword and attack motions): the motion library.
const std::vector<std::shared_ptr<const AnimClip>>& MotionLibrary();
// The victory dances of bosses.
const std::vector<std::shared_ptr<const AnimClip>>& WinMotionLibrary();
// Adds the standard states to a humanoid's clip player and starts "idle".
void AddHumanClips(Animation& anim);

}  // namespace qv
