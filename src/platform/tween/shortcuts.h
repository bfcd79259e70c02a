// Tween shortcuts for scene targets: move, rotate and scale a Transform, punch and shake it,
// change the colour or alpha of a Graphic (Image, Text), and kill every tween of a target.
//
// Each finds the TweenManager through the target's engine and ties the tween to the target, so
// the tween dies (silently) with it; a null target gives an inactive handle. Positions and
// scales are in the target's own units, angles in Euler degrees (the order of Quat::FromEuler).
// Single-axis tweens (DOMoveX, DOScaleY, ...) write only their axis and leave the others as
// they are each frame, so tweens on different axes of one target combine.
#pragma once

#include "platform/math.h"
#include "platform/tween/tween.h"

namespace qv {

class Graphic;
class Object;
class Transform;

// Fast: each Euler angle turns the short way (at most 180 degrees). FastBeyond360: each angle
// turns by exactly end - start, so 0 -> 540 makes one and a half turns.
enum class RotateMode : uint8_t { Fast, FastBeyond360 };

TweenRef DOMove(Transform* t, Vec3 to, float duration);
TweenRef DOMoveX(Transform* t, float to, float duration);
TweenRef DOMoveY(Transform* t, float to, float duration);
TweenRef DOMoveZ(Transform* t, float to, float duration);
TweenRef DOLocalMove(Transform* t, Vec3 to, float duration);
TweenRef DOLocalMoveX(Transform* t, float to, float duration);
TweenRef DOLocalMoveY(Transform* t, float to, float duration);
TweenRef DOLocalMoveZ(Transform* t, float to, float duration);

TweenRef DORotate(Transform* t, Vec3 eulerTo, float duration, RotateMode mode = RotateMode::Fast);
TweenRef DOLocalRotate(Transform* t, Vec3 eulerTo, float duration, RotateMode mode = RotateMode::Fast);
// Spherical interpolation to a rotation (relative: the end is start * to).
TweenRef DORotate(Transform* t, Quat to, float duration);
TweenRef DOLocalRotate(Transform* t, Quat to, float duration);

// Local scale.
TweenRef DOScale(Transform* t, Vec3 to, float duration);
TweenRef DOScale(Transform* t, float uniform, float duration);
TweenRef DOScaleX(Transform* t, float to, float duration);
TweenRef DOScaleY(Transform* t, float to, float duration);
TweenRef DOScaleZ(Transform* t, float to, float duration);

// Punch: from the start value out by `punch`, then swinging back and forth around the start
// with decreasing strength and settling exactly on it. vibrato: swings per second (at least two
// legs in all); elasticity 0..1: how far each swing goes past the start (0 = never). The ease
// shapes each leg (default out-quad). Local position, local Euler rotation, local scale.
TweenRef DOPunchPosition(Transform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
TweenRef DOPunchRotation(Transform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
TweenRef DOPunchScale(Transform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);

// Shake: random offsets of up to `strength` (per axis) around the start value, ending on it.
// vibrato: direction changes per second; randomness 0..180: how far in degrees each new
// direction may stray from straight back; fadeOut: the strength decreases to 0 over the tween.
// The directions are drawn from the engine's Random when the tween is created.
TweenRef DOShakePosition(Transform* t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                         bool fadeOut = true);
TweenRef DOShakePosition(Transform* t, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                         bool fadeOut = true);
TweenRef DOShakeRotation(Transform* t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                         bool fadeOut = true);
TweenRef DOShakeRotation(Transform* t, float duration, float strength = 90, int vibrato = 10, float randomness = 90,
                         bool fadeOut = true);
TweenRef DOShakeScale(Transform* t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                      bool fadeOut = true);
TweenRef DOShakeScale(Transform* t, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                      bool fadeOut = true);

// Graphic colour; DOFade changes the alpha only (the other channels stay as they are).
TweenRef DOColor(Graphic* g, Color to, float duration);
TweenRef DOFade(Graphic* g, float alpha, float duration);

// Kills every tween of `target` (a Transform, a Graphic, any object; for a GameObject also the
// tweens of its components); with `complete` each is sent to its end first. Returns how many.
int DOKill(Object* target, bool complete = false);

}  // namespace qv
