#pragma once

// The engine's scene pieces that windows are made of, in one include:
//   platform/camera.h        cameras and the main-camera lookup
//   platform/animator.h      animators playing authored clips on named triggers
//   platform/mesh_renderer.h meshes and plates of the 3D scene
//   platform/text_mesh.h     text of the 3D scene
//   platform/canvas.h        screen-space canvases, layout rectangles, stack layouts
//   platform/graphics.h      labels, sprite images, raw images, opacity groups, masks
//   platform/pointer.h       pointer events of the canvases
//   platform/button.h        the push button and its colour transitions
//   platform/slider.h        the slider
//   platform/scroll_view.h   the scroll view
// Code that needs one piece includes that header alone.

#include "platform/animator.h"
#include "platform/button.h"
#include "platform/camera.h"
#include "platform/canvas.h"
#include "platform/graphics.h"
#include "platform/mesh_renderer.h"
#include "platform/pointer.h"
#include "platform/scroll_view.h"
#include "platform/slider.h"
#include "platform/text_mesh.h"
