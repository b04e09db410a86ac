#pragma once

// Scene objects: the nodes of the scene graph, with a transform and components.

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tamboro::platform {

class Engine;
class Scene;

/// A node of the scene graph: name, active flag, parent and children, transform and
/// components. The scene graph owns objects and components.
class SceneObject {
public:
    /// Only the engine makes objects (CreateObject, CreateChild, Scene::CreateRoot).
    class Key {
        friend class Engine;
        Key() = default;
    };
    SceneObject(Key, Engine& engine, Scene* scene, SceneObject* parent, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// Activates or deactivates this object; components below it get Awake, OnEnable or
    /// OnDisable as their activity in the hierarchy changes.
    void SetActive(bool active);

    SceneObject* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children_; }
    Engine& GetEngine() const { return *engine_; }
    Ref<SceneObject> Self() { return Ref<SceneObject>(this, token_); }
    /// Set once Destroy has been asked for; the object is freed at the end of the frame.
    bool IsDestroyPending() const { return destroyPending_; }

    /// Creates an active child object.
    SceneObject& CreateChild(std::string name);

    // Transform. Rotations are unit quaternions; positions and scale are local to the
    // parent.
    const glm::vec3& LocalPosition() const { return localPosition_; }
    const glm::quat& LocalRotation() const { return localRotation_; }
    const glm::vec3& LocalScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& position) { localPosition_ = position; }
    void SetLocalRotation(const glm::quat& rotation) { localRotation_ = rotation; }
    void SetLocalScale(const glm::vec3& scale) { localScale_ = scale; }
    /// Turns the object by `degrees` about an axis of its own (local) frame.
    void RotateLocal(const glm::vec3& axis, float degrees);
    glm::mat4 LocalMatrix() const;
    glm::mat4 WorldMatrix() const;
    glm::vec3 WorldPosition() const;
    glm::quat WorldRotation() const;
    /// Sets the rotation in world space (the local rotation is derived from the parent's).
    void SetWorldRotation(const glm::quat& rotation);
    void SetWorldPosition(const glm::vec3& position);

    /// Adds a component. Outside a build (scene load or template instantiation) its Awake
    /// and OnEnable run at once when the object is active; inside one they run when the
    /// build ends.
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component));
        return added;
    }

    template <typename T>
    T* GetComponent() const {
        for (const auto& component : components_) {
            if (auto* found = dynamic_cast<T*>(component.get())) {
                return found;
            }
        }
        return nullptr;
    }

    /// The first component of type T on this object or below (depth first, this object
    /// first). Inactive objects are searched only when `includeInactive`.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) {
            return nullptr;
        }
        if (T* found = GetComponent<T>()) {
            return found;
        }
        for (const auto& child : children_) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }

    /// Every component of type T on this object and below, depth first.
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectComponents<T>(includeInactive, found);
        return found;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class Engine;

    void Attach(std::unique_ptr<Component> component);
    void RefreshActivity(bool parentActive);
    void SetSceneRecursive(Scene* scene);

    template <typename T>
    void CollectComponents(bool includeInactive, std::vector<T*>& found) const {
        if (!includeInactive && !activeInHierarchy_) {
            return;
        }
        for (const auto& component : components_) {
            if (auto* match = dynamic_cast<T*>(component.get())) {
                found.push_back(match);
            }
        }
        for (const auto& child : children_) {
            child->CollectComponents<T>(includeInactive, found);
        }
    }

    Engine* engine_;
    Scene* scene_;
    SceneObject* parent_;
    std::string name_;
    std::shared_ptr<char> token_ = std::make_shared<char>();
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace tamboro::platform
