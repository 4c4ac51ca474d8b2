/*
 * Holds a value within its bounds and reports changes to the bound operations. Setters, bound
 * changes and presses all go through Assign, which clamps first and then compares.
 */
#include "engine/ui/slider.h"

#include <cmath>

namespace engine {

void Slider::Fields(FieldVisitor& v) {
  Selectable::Fields(v);
  v("minValue", minValue_, Range(-1e6, 1e6));
  v("maxValue", maxValue_, Range(-1e6, 1e6));
  v("wholeNumbers", wholeNumbers_);
  v("value", value_, Range(-1e6, 1e6));
  v("onValueChanged", onValueChanged);
}

// Content may place the value outside its bounds; the bar shows it clamped from the start.
void Slider::Awake() { value_ = Clamped(value_); }

float Slider::Clamped(float v) const {
  // NaN equals nothing, itself included, so letting it through would make every later comparison
  // in Assign see a change.
  if (std::isnan(v)) v = minValue_;
  // Bounds the wrong way round hold the value at the minimum.
  float hi = maxValue_ < minValue_ ? minValue_ : maxValue_;
  float c = math::Clamp(v, minValue_, hi);
  return wholeNumbers_ ? std::round(c) : c;
}

void Slider::Assign(float v, bool notify) {
  float next = Clamped(v);
  // An unchanged value calls nothing, so an operation that sets the same value again does not
  // loop.
  if (next == value_) return;
  value_ = next;
  if (!notify) return;
  // Iterates over a copy, since an operation may change the list while it runs.
  const std::vector<OperationBinding> bindings = onValueChanged;
  const std::string where = Where("onValueChanged");
  for (size_t i = 0; i < bindings.size(); ++i) {
    bindings[i].Invoke(OperationArg::Float(value_), where + "[" + std::to_string(i) + "]");
  }
}

float Slider::normalizedValue() const { return math::InverseLerp(minValue_, maxValue_, value_); }

void Slider::SetValue(float v) { Assign(v, true); }
void Slider::SetValueWithoutNotify(float v) { Assign(v, false); }
// With bounds 10 and 20, t = 0.25 gives 12.5 before any rounding.
void Slider::SetNormalizedValue(float t) { Assign(minValue_ + (maxValue_ - minValue_) * math::Clamp01(t), true); }

void Slider::SetMinValue(float v) {
  // The bound is stored first, because Assign clamps against it.
  minValue_ = v;
  Assign(value_, true);
}

void Slider::SetMaxValue(float v) {
  maxValue_ = v;
  Assign(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  Assign(value_, true);
}

void Slider::OnPointerClick(Vector2 point, const ScreenRect& rect) {
  // A rect without width would make the division below meaningless.
  if (!IsInteractable() || rect.size.x <= 0) return;
  SetNormalizedValue((point.x - rect.min.x) / rect.size.x);
}

}  // namespace engine
