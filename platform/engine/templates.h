#pragma once

// Authored templates (builders of object trees) and the registry that finds them by name.

#include "platform/engine/component.h"

#include <functional>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace tamboro::platform {

class SceneObject;

/// An authored template: a builder that creates an object tree under `parent` and
/// returns the root component of type T.
/// @code
///   Template<NoteObject> note{"note.snare", [](SceneObject& parent) -> NoteObject& {...}};
///   NoteObject& instance = engine.Instantiate(note, anchor);
/// @endcode
template <typename T>
struct Template {
    std::string name;
    std::function<T&(SceneObject& parent)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

/// Templates registered by name, so authored data can refer to them.
class TemplateRegistry {
public:
    template <typename T>
    void Register(const Template<T>& tmpl) {
        entries_.insert_or_assign(tmpl.name,
                                  Entry{std::type_index(typeid(T)),
                                        [build = tmpl.build](SceneObject& parent) -> Component& {
                                            return build(parent);
                                        }});
    }
    /// The template of that name, if it is registered with the type T.
    template <typename T>
    std::optional<Template<T>> Find(const std::string& name) const {
        const auto it = entries_.find(name);
        if (it == entries_.end() || it->second.type != std::type_index(typeid(T))) {
            return std::nullopt;
        }
        return Template<T>{name, [build = it->second.build](SceneObject& parent) -> T& {
                               return static_cast<T&>(build(parent));
                           }};
    }
    bool Contains(const std::string& name) const { return entries_.contains(name); }

private:
    struct Entry {
        std::type_index type;
        std::function<Component&(SceneObject&)> build;
    };
    std::unordered_map<std::string, Entry> entries_;
};

} // namespace tamboro::platform
