#pragma once

#include <vector>

#include "engine/ui/operation_binding.h"
#include "engine/ui/selectable.h"

namespace engine {

// A bar between minValue and maxValue; its value always lies between them. A change calls the
// bound operations with the new value (as a float) unless a binding names its own argument.
class Slider final : public Selectable {
  UC_COMPONENT(Slider, Selectable)

public:
  void Fields(FieldVisitor& v) override;
  void Awake() override;

  float value() const { return value_; }
  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  bool wholeNumbers() const { return wholeNumbers_; }
  // 0..1 between the bounds; 0 when they are equal.
  float normalizedValue() const;

  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  void SetNormalizedValue(float t);
  // Changing a bound clamps the value again (and reports the change).
  void SetMinValue(float value);
  void SetMaxValue(float value);
  void SetWholeNumbers(bool whole);

  std::vector<OperationBinding> onValueChanged;

  // A press sets the value from where the point lies across the bar, left to right.
  void OnPointerClick(Vector2 point, const ScreenRect& rect) override;

private:
  float Clamped(float v) const;
  void Assign(float v, bool notify);

  float minValue_ = 0;
  float maxValue_ = 1;
  bool wholeNumbers_ = false;
  float value_ = 0;
};

}  // namespace engine
