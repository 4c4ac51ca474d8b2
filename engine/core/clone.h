#pragma once

#include <functional>
#include <string>

namespace engine {

class GameObject;

// Makes an empty object named `name` under `parent` (nullptr for the clone's root); the cloner
// then adds the copied components. Lets one cloner serve worlds and the template store.
using MakeObject = std::function<GameObject*(const std::string& name, GameObject* parent)>;

// Copies `original` and its whole hierarchy: names, tags, layers, active flags, local transforms
// and every declared field of every component. References into the copied hierarchy are remapped
// to the copy; others are kept. Runs no lifecycle.
GameObject* CloneHierarchy(const GameObject& original, const MakeObject& make);

}  // namespace engine
