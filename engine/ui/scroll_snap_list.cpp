/*
 * Keeps a row of entries and a current page index, and turns both into positions. Entries are read
 * afresh from the content's children on each call, so page numbers follow the hierarchy, and the
 * stored index is clamped when read. Changes made through the list end in a layout pass.
 */
#include "engine/ui/scroll_snap_list.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/ui_rect.h"

namespace engine {

void ScrollSnapList::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("content", content);
  v("pageWidth", pageWidth, Range(0, 100000));
  v.State("currentPage", currentPage_);
}

Transform& ScrollSnapList::contentTransform() const { return content ? *content : transform(); }

std::vector<GameObject*> ScrollSnapList::entries() const {
  std::vector<GameObject*> out;
  for (Transform* child : contentTransform().children()) {
    if (!child->gameObject().isMarkedForDestroy()) out.push_back(&child->gameObject());
  }
  return out;
}

int ScrollSnapList::pageCount() const { return static_cast<int>(entries().size()); }

void ScrollSnapList::AddEntry(GameObject& entry) {
  entry.transform().SetParent(&contentTransform(), false);
  Layout();
}

void ScrollSnapList::RemoveAllEntries() {
  // entries() returns its own vector, so destroying objects does not disturb this loop.
  for (GameObject* entry : entries()) {
    if (World* w = entry->world()) w->Destroy(*entry);
  }
  currentPage_ = 0;
  Layout();
}

int ScrollSnapList::currentPage() const {
  int count = pageCount();
  // The stored page can lie past the end after entries have gone: a stored 4 with 3 entries left
  // reads as 2.
  return count == 0 ? 0 : math::Clamp(currentPage_, 0, count - 1);
}

int ScrollSnapList::GoToPage(int page) {
  int count = pageCount();
  int target = count == 0 ? 0 : math::Clamp(page, 0, count - 1);
  bool changed = target != currentPage_;
  currentPage_ = target;
  Layout();
  // Listeners run last, when the page is stored and the positions are set.
  if (changed) onPageChanged.Invoke(target);
  return target;
}

GameObject* ScrollSnapList::PageObject(int page) const {
  std::vector<GameObject*> all = entries();
  return page >= 0 && page < static_cast<int>(all.size()) ? all[static_cast<size_t>(page)] : nullptr;
}

void ScrollSnapList::Layout() {
  if (pageWidth <= 0) return;
  std::vector<GameObject*> all = entries();
  for (size_t i = 0; i < all.size(); ++i) {
    if (UIRect* rect = all[i]->GetComponent<UIRect>()) rect->anchoredPosition.x = pageWidth * static_cast<float>(i);
  }
  // Only a separate content object slides; without one, the list's own rect stays where it is.
  if (content) {
    if (UIRect* rect = content->gameObject().GetComponent<UIRect>()) {
      // Cancels the current entry's offset: with width 300, page 2 sits at 600 and the content
      // moves to -600.
      rect->anchoredPosition.x = -pageWidth * static_cast<float>(currentPage());
    }
  }
}

}  // namespace engine
