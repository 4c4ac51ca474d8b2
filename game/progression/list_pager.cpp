/*
 * Passes button presses on to the referenced list and keeps no page state of its own; without a
 * list a press does nothing.
 */
#include "game/progression/list_pager.h"

namespace game {

void ListPager::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("list", list);
  v.Op<&ListPager::NextPage>("NextPage");
  v.Op<&ListPager::PreviousPage>("PreviousPage");
}

void ListPager::NextPage() {
  if (list) list->NextPage();
}

void ListPager::PreviousPage() {
  if (list) list->PreviousPage();
}

}  // namespace game
