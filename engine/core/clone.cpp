#include "engine/core/clone.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scratch_vector.h"
#include "engine/reflect/field_list.h"

namespace engine {

// How to copy every declared field of one component or record type: where each field lies from
// the start of the value, and what it is. Made once per type, on its first clone, by listing the
// fields of two instances; a type whose fields do not sit at the same places inside both (one
// declared behind a pointer, say) is copied through its visitor every time instead.
struct CopyStep {
  std::ptrdiff_t offset;
  const TypeDesc* type;
  void (*copy)(void* destination, const void* source);  // for plain values, which most fields are
};
struct CopyPlan {
  bool byOffset = false;
  std::vector<CopyStep> steps;
};

namespace {

// Original to copy: a table open by address, on loan, sized for the whole hierarchy before the
// copy starts. Cloning an enemy is frequent, and a map would allocate a node per entry.
class Remap {
public:
  explicit Remap(size_t parts) {
    size_t size = 16;
    while (size < 2 * parts) size *= 2;  // at most half full, so every probe ends
    shift_ = 64;
    for (size_t s = size; s > 1; s /= 2) --shift_;
    slots_->assign(size, {nullptr, nullptr});
  }
  void Add(const Object* original, Object* copy) {
    size_t i = Home(original);
    while ((*slots_)[i].first) i = (i + 1) & ((*slots_).size() - 1);
    (*slots_)[i] = {original, copy};
  }
  Object* Find(const Object* original) const {
    for (size_t i = Home(original);; i = (i + 1) & ((*slots_).size() - 1)) {
      const auto& slot = (*slots_)[i];
      if (slot.first == original) return slot.second;
      if (!slot.first) return nullptr;
    }
  }

private:
  size_t Home(const Object* original) const {
    return static_cast<size_t>((reinterpret_cast<uintptr_t>(original) * 0x9E3779B97F4A7C15ull) >> shift_);
  }
  ScratchVector<std::pair<const Object*, Object*>> slots_;
  int shift_;
};

// The objects and components of a hierarchy, for sizing its remap table.
size_t CountParts(const GameObject& object) {
  size_t count = 1 + object.components().size();
  for (Transform* child : object.transform().children()) count += CountParts(child->gameObject());
  return count;
}

// Lists the declared fields of a value as offsets from `base`.
struct OffsetCollector : FieldVisitor {
  OffsetCollector(const char* from, std::vector<CopyStep>& into) : base(from), steps(into) {}
  const char* base;
  std::vector<CopyStep>& steps;
  void Visit(const char*, const TypeDesc* type, void* value, unsigned) override {
    const bool plain = type->kind != FieldKind::ObjectRef && type->kind != FieldKind::List &&
                       type->kind != FieldKind::Record;
    steps.push_back({static_cast<const char*>(value) - base, type, plain ? type->copy : nullptr});
  }
};

// `declare(value, visitor)` runs the value's Fields(). Each value lies in a whole object that
// starts at its `...Start` and is `size` bytes long; a field outside it is not the value's own.
template <class Declare>
CopyPlan MakePlan(char* one, const char* oneStart, char* other, const char* otherStart, size_t size,
                  Declare&& declare) {
  CopyPlan plan;
  std::vector<CopyStep> otherSteps;
  OffsetCollector collectOne(one, plan.steps), collectOther(other, otherSteps);
  declare(one, collectOne);
  declare(other, collectOther);
  auto inside = [size](std::ptrdiff_t offset, std::ptrdiff_t startFromValue) {
    const std::ptrdiff_t fromStart = offset + startFromValue;
    return fromStart >= 0 && static_cast<size_t>(fromStart) < size;
  };
  plan.byOffset = plan.steps.size() == otherSteps.size();
  for (size_t i = 0; plan.byOffset && i < plan.steps.size(); ++i) {
    const CopyStep& a = plan.steps[i];
    const CopyStep& b = otherSteps[i];
    plan.byOffset = a.offset == b.offset && a.type == b.type && inside(a.offset, one - oneStart) &&
                    inside(b.offset, other - otherStart);
  }
  return plan;
}

std::deque<CopyPlan>& ComponentPlans() {
  // A deque, as the types' slots point into it; never destroyed, as the slots outlive it otherwise.
  static auto* plans = new std::deque<CopyPlan>;
  return *plans;
}

const CopyPlan& PlanFor(Component& copy, Component& original) {
  CopyPlanSlot& slot = original.CopyPlanOfType();
  if (!slot.plan) {
    auto declare = [](char* value, FieldVisitor& v) { reinterpret_cast<Component*>(value)->Fields(v); };
    // Offsets are taken from the component, bounds from the whole object it is part of.
    ComponentPlans().push_back(MakePlan(reinterpret_cast<char*>(&original),
                                        static_cast<const char*>(dynamic_cast<void*>(&original)),
                                        reinterpret_cast<char*>(&copy),
                                        static_cast<const char*>(dynamic_cast<void*>(&copy)), slot.typeSize,
                                        declare));
    slot.plan = &ComponentPlans().back();
  }
  return *slot.plan;
}

const CopyPlan& PlanFor(const TypeDesc& record, void* copy, void* original) {
  static std::unordered_map<const TypeDesc*, CopyPlan> plans;
  auto it = plans.find(&record);
  if (it == plans.end()) {
    auto declare = [&record](char* value, FieldVisitor& v) { record.record->fields(value, v); };
    char* one = static_cast<char*>(original);
    char* other = static_cast<char*>(copy);
    it = plans.emplace(&record, MakePlan(one, one, other, other, record.record->size, declare)).first;
  }
  return it->second;
}

void CopyValue(const TypeDesc& type, char* destination, char* source, const Remap& remap);

void CopyFieldLists(const std::vector<FieldEntry>& destination, const std::vector<FieldEntry>& source,
                    const Remap& remap) {
  // Same type on both sides, so the declarations line up one to one.
  for (size_t i = 0; i < destination.size() && i < source.size(); ++i) {
    CopyValue(*source[i].type, static_cast<char*>(destination[i].value), static_cast<char*>(source[i].value), remap);
  }
}

void CopyByPlan(const CopyPlan& plan, char* destination, char* source, const Remap& remap) {
  for (const CopyStep& step : plan.steps) {
    if (step.copy) {
      step.copy(destination + step.offset, source + step.offset);
    } else {
      CopyValue(*step.type, destination + step.offset, source + step.offset, remap);
    }
  }
}

void CopyRecord(const TypeDesc& type, char* destination, char* source, const Remap& remap) {
  const CopyPlan& plan = PlanFor(type, destination, source);
  if (plan.byOffset) {
    CopyByPlan(plan, destination, source, remap);
    return;
  }
  ScratchVector<FieldEntry> to, from;
  ListRecordFieldsInto(type, destination, *to);
  ListRecordFieldsInto(type, source, *from);
  CopyFieldLists(*to, *from, remap);
}

void CopyComponent(Component& destination, Component& source, const Remap& remap) {
  const CopyPlan& plan = PlanFor(destination, source);
  if (plan.byOffset) {
    CopyByPlan(plan, reinterpret_cast<char*>(&destination), reinterpret_cast<char*>(&source), remap);
    return;
  }
  ScratchVector<FieldEntry> to, from;
  ListFieldsInto(destination, *to);
  ListFieldsInto(source, *from);
  CopyFieldLists(*to, *from, remap);
}

void CopyValue(const TypeDesc& type, char* destination, char* source, const Remap& remap) {
  switch (type.kind) {
    case FieldKind::ObjectRef: {
      // Ref<T> is a RefBase with no data of its own.
      auto* from = reinterpret_cast<RefBase*>(source);
      auto* to = reinterpret_cast<RefBase*>(destination);
      Object* target = from->object();
      Object* mapped = target ? remap.Find(target) : nullptr;
      to->Reset(mapped ? mapped : target);
      return;
    }
    case FieldKind::List: {
      const ListDesc& list = *type.list;
      size_t count = list.size(source);
      list.resize(destination, count);
      for (size_t i = 0; i < count; ++i) {
        CopyValue(*list.element, static_cast<char*>(list.at(destination, i)), static_cast<char*>(list.at(source, i)),
                  remap);
      }
      return;
    }
    case FieldKind::Record:
      CopyRecord(type, destination, source, remap);
      return;
    default:
      type.copy(destination, source);
      return;
  }
}

struct ComponentPair {
  Component* original;
  Component* copy;
};

GameObject* CopyStructure(const GameObject& original, GameObject* parent, const MakeObject& make,
                          Remap& remap, std::vector<ComponentPair>& pairs) {
  GameObject* copy = make(original.name(), parent);
  copy->SetTag(original.tag());
  copy->SetLayer(original.layer());
  const Transform& from = original.transform();
  Transform& to = copy->transform();
  to.SetLocalPosition(from.localPosition());
  to.SetLocalRotation(from.localRotation());
  to.SetLocalScale(from.localScale());
  remap.Add(&original, copy);
  remap.Add(&from, &to);
  copy->ReserveComponents(original.components().size());
  to.ReserveChildren(from.childCount());
  for (const auto& component : original.components()) {
    if (component.get() == &from || component->isMarkedForDestroy()) continue;
    Component* added = copy->AddComponent(component->CreateSameType());
    remap.Add(component.get(), added);
    pairs.push_back({component.get(), added});
  }
  for (Transform* child : from.children()) {
    if (child->gameObject().isMarkedForDestroy()) continue;
    CopyStructure(child->gameObject(), copy, make, remap, pairs);
  }
  // Deactivate last, so the children above were attached under an object that was still active
  // and their own flags stay as their originals have them.
  copy->SetActive(original.activeSelf());
  return copy;
}

// Pairs original and copy through both hierarchies, as CopyStructure does for a new copy.
void PairStructure(const GameObject& original, GameObject& copy, Remap& remap, std::vector<ComponentPair>& pairs) {
  copy.SetName(original.name());
  copy.SetTag(original.tag());
  copy.SetLayer(original.layer());
  const Transform& from = original.transform();
  Transform& to = copy.transform();
  // CopyOnto marks the whole copy moved once it is paired.
  to.SetLocalPoseUnmarked(from.localPosition(), from.localRotation(), from.localScale());
  remap.Add(&original, &copy);
  remap.Add(&from, &to);
  const auto& originals = original.components();
  const auto& copies = copy.components();
  for (size_t i = 0; i < originals.size(); ++i) {
    if (originals[i].get() == &from) continue;
    remap.Add(originals[i].get(), copies[i].get());
    pairs.push_back({originals[i].get(), copies[i].get()});
  }
  for (size_t i = 0; i < from.childCount(); ++i) {
    PairStructure(from.GetChild(i)->gameObject(), to.GetChild(i)->gameObject(), remap, pairs);
  }
}

}  // namespace

namespace {
// Hands the storage of one declared value from `old` to `fresh`, which has the same type.
void TakeValueStorage(const TypeDesc& type, char* fresh, char* old) {
  if (type.kind == FieldKind::String) {
    reinterpret_cast<std::string*>(fresh)->swap(*reinterpret_cast<std::string*>(old));
  } else if (type.kind == FieldKind::List && type.list->swap) {
    type.list->swap(fresh, old);
  }
}
}  // namespace

std::unique_ptr<Component> RemakeKeepingStorage(Component& old) {
  std::unique_ptr<Component> fresh = old.CreateSameType();
  const CopyPlan& plan = PlanFor(*fresh, old);
  if (plan.byOffset) {
    for (const CopyStep& step : plan.steps) {
      TakeValueStorage(*step.type, reinterpret_cast<char*>(fresh.get()) + step.offset,
                       reinterpret_cast<char*>(&old) + step.offset);
    }
  } else {
    ScratchVector<FieldEntry> to, from;
    ListFieldsInto(*fresh, *to);
    ListFieldsInto(old, *from);
    for (size_t i = 0; i < to->size() && i < from->size(); ++i) {
      TakeValueStorage(*(*from)[i].type, static_cast<char*>((*to)[i].value), static_cast<char*>((*from)[i].value));
    }
  }
  fresh->TakeStorageOf(old);
  return fresh;
}

bool SameShape(const GameObject& original, const GameObject& copy) {
  const auto& originals = original.components();
  const auto& copies = copy.components();
  if (originals.size() != copies.size()) return false;
  for (size_t i = 0; i < originals.size(); ++i) {
    const Component& a = *originals[i];
    const Component& b = *copies[i];
    if (a.isMarkedForDestroy() || b.isMarkedForDestroy() || typeid(a) != typeid(b)) return false;
  }
  const Transform& from = original.transform();
  const Transform& to = copy.transform();
  if (from.childCount() != to.childCount()) return false;
  for (size_t i = 0; i < from.childCount(); ++i) {
    const GameObject& a = from.GetChild(i)->gameObject();
    const GameObject& b = to.GetChild(i)->gameObject();
    if (a.isMarkedForDestroy() || !SameShape(a, b)) return false;
  }
  return true;
}

void CopyOnto(const GameObject& original, GameObject& copy) {
  Remap remap(CountParts(original));
  ScratchVector<ComponentPair> pairs;
  PairStructure(original, copy, remap, *pairs);
  copy.transform().MarkHierarchyMoved();
  for (const ComponentPair& pair : *pairs) CopyComponent(*pair.copy, *pair.original, remap);
}

GameObject* CloneHierarchy(const GameObject& original, const MakeObject& make) {
  Remap remap(CountParts(original));
  ScratchVector<ComponentPair> pairs;
  GameObject* copy = CopyStructure(original, nullptr, make, remap, *pairs);
  for (const ComponentPair& pair : *pairs) CopyComponent(*pair.copy, *pair.original, remap);
  return copy;
}

}  // namespace engine
