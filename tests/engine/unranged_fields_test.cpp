/*
 * Pins what a scan of registered types reports as number fields declared without a range, then
 * turns the same scan on the engine's own types. The first test compares the whole list for two
 * made-up types, a component and an asset; the second fails once for every name the scan returns.
 */
#include "engine/core/unranged_fields.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/core/behaviour.h"
#include "engine/reflect/enum_desc.h"
#include "engine/register_engine_types.h"

namespace engine {
namespace {

UC_ENUM(GaugeMode, Slow, Fast)

struct GaugeStep {
  static constexpr const char* kTypeName = "GaugeStep";
  float at = 0;
  int weight = 1;
  void Fields(FieldVisitor& v) {
    v("at", at, Range(0, 10));
    v("weight", weight);  // forgotten
  }
};

struct GaugeLimits {
  static constexpr const char* kTypeName = "GaugeLimits";
  Vector2 band{0, 1};
  // Empty by default, like schedule below, yet the expected names reach into their elements: the
  // scan must describe a record type without having an element at hand.
  std::vector<GaugeStep> steps;
  void Fields(FieldVisitor& v) {
    v("band", band);  // forgotten
    v("steps", steps);
  }
};

// One of every kind: numbers with and without a range, and the kinds that need none.
class Gauge : public Behaviour {
  UC_COMPONENT(Gauge, Behaviour)
public:
  int needles = 1;
  float reading = 0;
  Vector3 offset{0, 0, 0};
  std::vector<float> marks;
  std::array<Vector4, 2> corners{};
  GaugeMode mode = GaugeMode::Slow;
  Color glow;
  Quaternion tilt{1, 0, 0, 0};
  LayerMask seen;
  std::string label;
  GaugeLimits limits;
  std::vector<GaugeStep> schedule;
  float needleAngle = 0;
  void Fields(FieldVisitor& v) override {
    Behaviour::Fields(v);
    v("needles", needles, Range(1, 4));
    v("reading", reading);
    v("offset", offset);
    v("marks", marks, Range(0, 100));
    v("corners", corners);
    v("mode", mode);
    v("glow", glow);
    v("tilt", tilt);
    v("seen", seen);
    v("label", label);
    v("limits", limits);
    v("schedule", schedule);
    // Has no range either, but is missing from the expected list: a field visited through State is
    // not reported.
    v.State("needleAngle", needleAngle);  // run-time state: content never sets it
  }
};

class GaugeTable : public DataAsset {
  UC_ASSET(GaugeTable, DataAsset, "data")
public:
  std::vector<std::vector<int>> rows;
  // A list of lists is expected as one plain name; "[]" appears where a path goes on into a
  // record's own field.
  void Fields(FieldVisitor& v) override { v("rows", rows); }
};

TEST(UnrangedNumberFields, NamesEveryNumberFieldWithoutARangeThroughRecordsAndLists) {
  TypeRegistry registry;
  registry.AddComponent<Gauge>();
  registry.AddAsset<GaugeTable>();
  EXPECT_EQ(UnrangedNumberFields(registry),
            (std::vector<std::string>{"Gauge.reading", "Gauge.offset", "Gauge.corners", "Gauge.limits.band",
                                      "Gauge.limits.steps[].weight", "Gauge.schedule[].weight", "GaugeTable.rows"}));
}

TEST(UnrangedNumberFields, EveryEngineTypeDeclaresItsRanges) {
  TypeRegistry registry;
  RegisterEngineTypes(registry);
  // With nothing registered the loop below would pass without checking a field.
  ASSERT_FALSE(registry.ComponentNames().empty());
  for (const std::string& field : UnrangedNumberFields(registry)) {
    ADD_FAILURE() << field << " is a number content can set, declared without a range";
  }
}

}  // namespace
}  // namespace engine
