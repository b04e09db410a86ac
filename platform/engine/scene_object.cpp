/*
 * Implements the scene tree: activity, component attachment, transforms and the component calls
 * that forward to the engine. An object is active in the hierarchy when its own flag and its
 * parent's state allow it and no destroy is pending. That result is cached, and changes are pushed
 * down the tree, with the engine told of each affected component. World transforms are not cached
 * but computed through the parents on each call.
 */
#include "platform/engine.h"

#include <glm/gtc/matrix_transform.hpp>

namespace tamboro::platform {

SceneObject::SceneObject(Key, Engine& engine, Scene* scene, SceneObject* parent, std::string name)
    : engine_(&engine), scene_(scene), parent_(parent), name_(std::move(name)) {
    activeInHierarchy_ = parent_ == nullptr || parent_->activeInHierarchy_;
}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
    activeSelf_ = active;
    // Under an inactive parent this changes just the object's own flag, which takes effect once
    // the parent becomes active.
    RefreshActivity(parent_ == nullptr || parent_->activeInHierarchy_);
}

void SceneObject::RefreshActivity(bool parentActive) {
    const bool nowActive = parentActive && activeSelf_ && !destroyPending_;
    // Children depend on this result alone from above, so an unchanged value lets the whole
    // subtree be skipped.
    if (nowActive == activeInHierarchy_) {
        return;
    }
    // Stored before the hooks run, so they see the new state and a nested SetActive compares
    // against it.
    activeInHierarchy_ = nowActive;
    // Indexes, not iterators: a hook may add components or children while we walk.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& component = *components_[i];
        if (nowActive) {
            engine_->ActivateComponent(component);
        } else {
            engine_->DeactivateComponent(component);
        }
        if (activeInHierarchy_ != nowActive) {
            return; // a hook changed our activity again; that call has done the rest
        }
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        children_[i]->RefreshActivity(activeInHierarchy_);
    }
}

SceneObject& SceneObject::CreateChild(std::string name) {
    return engine_->MakeObject(scene_, this, std::move(name));
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    component->object_ = this;
    Component& attached = *component;
    // The object link and the list entry are in place before the engine is told, so code it runs
    // can reach the object and find the component.
    components_.push_back(std::move(component));
    engine_->RegisterComponent(attached);
    engine_->ComponentAttached(attached);
}

void SceneObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (const auto& child : children_) {
        child->SetSceneRecursive(scene);
    }
}

void SceneObject::RotateLocal(const glm::vec3& axis, float degrees) {
    // Multiplying on the right turns about the object's own axis, and normalizing stops rounding
    // errors from building up. The axis must not be zero.
    localRotation_ = glm::normalize(localRotation_ *
                                    glm::angleAxis(glm::radians(degrees), glm::normalize(axis)));
}

glm::mat4 SceneObject::LocalMatrix() const {
    // Points are scaled, then rotated, then moved. With scale 2, a 90 degree turn about z and
    // position (5, 0, 0), the point (1, 0, 0) becomes (2, 0, 0), (0, 2, 0) and finally (5, 2, 0).
    glm::mat4 matrix = glm::translate(glm::mat4(1.0f), localPosition_);
    matrix *= glm::mat4_cast(localRotation_);
    return glm::scale(matrix, localScale_);
}

glm::mat4 SceneObject::WorldMatrix() const {
    return parent_ != nullptr ? parent_->WorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::vec3 SceneObject::WorldPosition() const {
    return glm::vec3(WorldMatrix()[3]);
}

glm::quat SceneObject::WorldRotation() const {
    return parent_ != nullptr ? parent_->WorldRotation() * localRotation_ : localRotation_;
}

void SceneObject::SetWorldRotation(const glm::quat& rotation) {
    // Cancels the parent's turn first: for 90 degrees in the world under a parent at 30 about the
    // same axis, the local rotation is 60.
    localRotation_ =
        parent_ != nullptr ? glm::inverse(parent_->WorldRotation()) * rotation : rotation;
}

void SceneObject::SetWorldPosition(const glm::vec3& position) {
    if (parent_ == nullptr) {
        localPosition_ = position;
        return;
    }
    // The w of 1 makes the parent's translation count. Under a parent at x = 10 with scale 2,
    // world x = 14 becomes local x = 2. A zero scale on a parent has no inverse.
    localPosition_ = glm::vec3(glm::inverse(parent_->WorldMatrix()) * glm::vec4(position, 1.0f));
}

std::vector<SceneObject*> Scene::RootObjects() const {
    std::vector<SceneObject*> roots;
    roots.reserve(roots_.size());
    for (const auto& root : roots_) {
        if (!root->IsDestroyPending()) {
            roots.push_back(root.get());
        }
    }
    return roots;
}

SceneObject& Scene::CreateRoot(std::string name) {
    return engine_->MakeObject(this, nullptr, std::move(name));
}

Engine& Component::GetEngine() const {
    return object_->GetEngine();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    // Set before the engine call, so hooks that ask see the new value.
    enabled_ = enabled;
    if (enabled) {
        GetEngine().ActivateComponent(*this);
    } else {
        GetEngine().DeactivateComponent(*this);
    }
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_ != nullptr && object_->ActiveInHierarchy();
}

RoutineId Component::StartRoutine(Routine routine) {
    return GetEngine().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    GetEngine().StopRoutine(id);
}

void Component::StopAllRoutines() {
    GetEngine().StopRoutinesOf(*this);
}

} // namespace tamboro::platform
