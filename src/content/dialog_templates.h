// The dialog templates, built by code: "Dialog" and "DialogForceFront" (one-button message),
// "Dialog2" (confirmation, optionally with the video button) and "DialogPanelInput" (number
// entry). Each is a self-contained canvas whose children carry exactly the names the dialog kit
// looks up; pictures are emoji labels named after the picture. No behaviour here.
#pragma once

#include "platform/math.h"

namespace qv {

class GameObject;
class Resources;
class Transform;

// Where a dialog canvas root goes when instantiated at the scene root: the middle of the
// 750 x 1334 reference canvas, so that it covers the screen like every other canvas.
inline constexpr Vec3 kDialogCanvasPos{375, 667, 0};

// Canvas sort orders: every dialog draws over the game's canvases; the force-front dialog
// draws over every other dialog. Among equals the newest (last root) is on top.
inline constexpr int kDialogSortingOrder = 100;
inline constexpr int kDialogForceFrontSortingOrder = 200;

void RegisterDialogTemplates(Resources& resources);

// Whether a scene root was made from a one-button message template ("Dialog" or
// "DialogForceFront"), and is not being destroyed.
bool IsMessageDialog(const GameObject& root);

// Stacks a message dialog's parts down its window: the picture when one is shown, the rarity
// stars when shown, then the text in all the room left above the button (best fit shrinks a
// long message), so no part is drawn over another whatever the dialog shows.
void StackMessageDialog(Transform* root, bool hasPicture, bool hasStars);

}  // namespace qv
