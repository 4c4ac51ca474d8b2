#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/ui/text.h"
#include "game/flow/run_summary_record.h"

namespace game {

// The panel that sums a run up when it ends: during the wait after a death that ends the run, and
// on the ending scene. It stays hidden until the run it belongs to ends, then fills its texts
// from the finished record and shows itself.
class RunSummaryScreen : public engine::Behaviour {
  UC_COMPONENT(RunSummaryScreen, engine::Behaviour)

public:
  engine::Ref<engine::GameObject> panel;  // hidden until a run ends
  engine::Ref<engine::Text> titleText;
  engine::Ref<engine::Text> floorsText;
  engine::Ref<engine::Text> roomsText;
  engine::Ref<engine::Text> killsText;
  engine::Ref<engine::Text> killsByKindText;
  engine::Ref<engine::Text> orbsText;
  engine::Ref<engine::Text> runesText;
  engine::Ref<engine::Text> timeText;
  engine::Ref<engine::Text> seedText;

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;
  // Fills the texts from the record and shows the panel.
  void ShowRun(const RunRecord& record);

private:
  engine::Event<const RunRecord&>::Token endedToken_;
};

}  // namespace game
