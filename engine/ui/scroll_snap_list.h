#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace engine {

class GameObject;
class Transform;

// A horizontal list that shows one entry per page and snaps to whole pages. Entries are the
// children of the content object, in order; the list lays them out `pageWidth` reference pixels
// apart and slides the content so the current page is in view.
class ScrollSnapList final : public Component {
  UC_COMPONENT(ScrollSnapList, Component)

public:
  void Fields(FieldVisitor& v) override;

  // Where entries live; the list's own object when unset.
  Ref<Transform> content;
  float pageWidth = 0;  // 0: the list leaves layout to the entries

  Transform& contentTransform() const;
  // The entries, in page order (objects already destroyed this frame are left out).
  std::vector<GameObject*> entries() const;
  int pageCount() const;
  // Appends an entry as the last page.
  void AddEntry(GameObject& entry);
  void AddEntry(GameObject* entry) {
    if (entry) AddEntry(*entry);
  }
  // Destroys every entry (at the end of the frame) and returns to page 0.
  void RemoveAllEntries();

  int currentPage() const;
  // Moves to page `page`, clamped to the pages there are; returns the page now shown.
  int GoToPage(int page);
  int NextPage() { return GoToPage(currentPage() + 1); }
  int PreviousPage() { return GoToPage(currentPage() - 1); }
  GameObject* PageObject(int page) const;
  GameObject* currentPageObject() const { return PageObject(currentPage()); }

  Event<int> onPageChanged;

private:
  void Layout();
  int currentPage_ = 0;
};

}  // namespace engine
