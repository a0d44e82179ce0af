// What the chapter preview keeps for the rows of the source list: the choices its 确定 took,
// by the row they were made for, until that row is removed or the list cleared.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "split/source_choices.h"

// What one preview closed with 确定: the choices for the run, and the heading rule as the user
// wrote it, to show it again.
struct PreviewChoices {
  SourceChoices choices;
  std::wstring rule_text;  // set with choices.heading_rule
};

class KeptChoices {
 public:
  // The choices kept for the row `row_id` (source_list::row_id), or null.
  const PreviewChoices* find(uint32_t row_id) const;
  // Keeps `choices` for the row `row_id`, in place of any kept before. What was kept for rows
  // that are not in `rows_in_list` any more goes.
  void keep(uint32_t row_id, PreviewChoices choices, const std::vector<uint32_t>& rows_in_list);

 private:
  std::map<uint32_t, PreviewChoices> by_row_;
};
