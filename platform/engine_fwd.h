#pragma once

// Names of the engine's types, for headers that hold pointers or references to them and
// need no definitions. The definitions are in platform/engine.h.

namespace tamboro::platform {

template <typename T>
class Ref;
template <typename T>
struct Template;

class AsyncOperation;
class Component;
class Engine;
class Input;
class Routine;
class Scene;
class SceneObject;
class TemplateRegistry;
struct RoutineId;
struct Touch;

enum class FramePhase;
enum class RuntimePlatform;
enum class TouchPhase;

} // namespace tamboro::platform
