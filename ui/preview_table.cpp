/*
 * Builds the preview's rows from a chapter list and holds the user's ticks and title edits on
 * them. load fills the rows; the setters change a row only when its checks allow; unticked_starts
 * and edited_titles give back the changes keyed by offset, in the forms load takes again.
 */
#include "ui/preview_table.h"

#include <algorithm>

#include "split/messages.h"

void PreviewTable::load(const ChapterList& list, uint64_t size,
                        const std::vector<uint64_t>& unticked, const Titles& titles) {
  rows_.clear();
  // No chapters gives an empty table, even when there is front matter.
  if (list.chapters.empty()) return;
  rows_.reserve(list.chapters.size() + 1);
  if (list.front_matter) {
    PreviewRow front;
    front.front_matter = true;
    front.found_title = message::kFrontMatterTitle;
    // The front matter row keeps number 0 and offset 0, and is fixed.
    front.fixed = true;
    rows_.push_back(std::move(front));
  }
  uint32_t number = 0;
  for (const Chapter& chapter : list.chapters) {
    PreviewRow row;
    row.number = ++number;
    row.offset = chapter.offset;
    row.found_title = chapter.title;
    // Fixed only for the first chapter with no front matter row before it.
    row.fixed = rows_.empty();
    row.ticked =
        row.fixed || std::find(unticked.begin(), unticked.end(), chapter.offset) == unticked.end();
    for (const auto& [offset, title] : titles) {
      // A title equal to the one found is no edit; titles at offsets where no chapter is found are
      // dropped.
      if (offset == chapter.offset && title != chapter.title) row.edited_title = title;
    }
    rows_.push_back(std::move(row));
  }
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    // Rows at 0, 1000 and 5000 in a source of 8000 bytes get lengths 1000, 4000 and 3000; an end
    // before the start gives 0.
    const uint64_t end = i + 1 < rows_.size() ? rows_[i + 1].offset : size;
    rows_[i].length = end > rows_[i].offset ? end - rows_[i].offset : 0;
  }
}

bool PreviewTable::set_ticked(std::size_t row, bool ticked) {
  if (row >= rows_.size() || rows_[row].fixed) return false;
  rows_[row].ticked = ticked;
  return true;
}

bool PreviewTable::title_editable(std::size_t row) const {
  return row < rows_.size() && !rows_[row].front_matter;
}

bool PreviewTable::set_title(std::size_t row, std::u32string title) {
  if (!title_editable(row)) return false;
  PreviewRow& edited = rows_[row];
  if (title.empty() || title == edited.found_title) {
    edited.edited_title.reset();
  } else {
    edited.edited_title = std::move(title);
  }
  return true;
}

std::size_t PreviewTable::ticked_chapters() const {
  return static_cast<std::size_t>(
      std::count_if(rows_.begin(), rows_.end(),
                    [](const PreviewRow& row) { return !row.front_matter && row.ticked; }));
}

std::size_t PreviewTable::unticked_chapters() const {
  return static_cast<std::size_t>(
      std::count_if(rows_.begin(), rows_.end(), [](const PreviewRow& row) { return !row.ticked; }));
}

std::vector<uint64_t> PreviewTable::unticked_starts() const {
  std::vector<uint64_t> starts;
  for (const PreviewRow& row : rows_) {
    if (!row.ticked) starts.push_back(row.offset);
  }
  return starts;
}

PreviewTable::Titles PreviewTable::edited_titles() const {
  Titles titles;
  for (const PreviewRow& row : rows_) {
    if (row.edited_title) titles.emplace_back(row.offset, *row.edited_title);
  }
  return titles;
}

std::string kb_text(uint64_t bytes) {
  // Rounds to the nearest tenth: 1280 bytes gives (12800 + 512) / 1024 = 13 tenths, "1.3".
  const uint64_t tenths = (bytes * 10 + 512) / 1024;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}
