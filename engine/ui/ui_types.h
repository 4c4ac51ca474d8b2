#pragma once

namespace engine {

class TypeRegistry;

// Canvas, UIRect, Text, Image, Button, Slider, Toggle, ScrollSnapList.
void RegisterUiTypes(TypeRegistry& registry);

}  // namespace engine
