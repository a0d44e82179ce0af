/*
 * Keeps preview choices per row id in a map, pruning rows no longer listed each time new choices
 * are kept.
 */
#include "ui/kept_choices.h"

#include <algorithm>
#include <utility>

const PreviewChoices* KeptChoices::find(uint32_t row_id) const {
  const auto found = by_row_.find(row_id);
  return found == by_row_.end() ? nullptr : &found->second;
}

void KeptChoices::keep(uint32_t row_id, PreviewChoices choices,
                       const std::vector<uint32_t>& rows_in_list) {
  // Every kept row is looked up linearly in rows_in_list, and those not found are erased before
  // the new choices are stored.
  for (auto kept = by_row_.begin(); kept != by_row_.end();) {
    const bool listed =
        std::find(rows_in_list.begin(), rows_in_list.end(), kept->first) != rows_in_list.end();
    kept = listed ? std::next(kept) : by_row_.erase(kept);
  }
  by_row_[row_id] = std::move(choices);
}
