#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Component;
class GameObject;

// Makes an empty object named `name` under `parent` (nullptr for the clone's root); the cloner
// then adds the copied components. Lets one cloner serve worlds and the template store.
using MakeObject = std::function<GameObject*(const std::string& name, GameObject* parent)>;

// Copies `original` and its whole hierarchy: names, tags, layers, active flags, local transforms
// and every declared field of every component. References into the copied hierarchy are remapped
// to the copy; others are kept. Runs no lifecycle.
GameObject* CloneHierarchy(const GameObject& original, const MakeObject& make);

// True when `copy` has the shape of `original`: the same tree of objects, children in the same
// order, each object with components of the same types in the same order, none of them marked
// for removal. Only such a copy can take CopyOnto.
bool SameShape(const GameObject& original, const GameObject& copy);

// Gives `copy`, which has `original`'s shape, what CloneHierarchy would have given a new copy:
// names, tags, layers, local transforms and every declared field of every component, references
// into the original remapped to the copy. Leaves active flags and everything of the lifecycle to
// the caller, and allocates nothing once the copy's lists and texts have room for the values.
void CopyOnto(const GameObject& original, GameObject& copy);

// A new component of `old`'s type, with a new component's values and identity, that has taken
// over the storage of old's declared lists and texts (and whatever TakeStorageOf hands on), so
// that copying values into it later takes no memory. What those lists and texts hold is left for
// CopyOnto to overwrite; until then the component is not to be woken.
std::unique_ptr<Component> RemakeKeepingStorage(Component& old);

}  // namespace engine
