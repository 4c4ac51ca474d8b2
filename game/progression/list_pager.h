#pragma once

#include "engine/core/behaviour.h"
#include "engine/ui/scroll_snap_list.h"

namespace game {

// The arrows beside a paged list: buttons call NextPage and PreviousPage, and whoever follows the
// list's page changes (the weapon shop, the weapon menu) sees the move.
class ListPager : public engine::Behaviour {
  UC_COMPONENT(ListPager, engine::Behaviour)

public:
  engine::Ref<engine::ScrollSnapList> list;

  void Fields(engine::FieldVisitor& v) override;
  void NextPage();
  void PreviousPage();
};

}  // namespace game
