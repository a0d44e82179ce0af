// The chapter preview's table, apart from any window: one row per place where a split by
// chapter may begin a piece (the front matter when it is a piece of its own, then every
// chapter found), with what the user changed there: chapters unticked, so that they join the
// one before, and titles edited.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "split/chapters/chapter_finder.h"

struct PreviewRow {
  bool front_matter = false;  // the row of the front matter, titled 前言
  uint32_t number = 0;        // the chapter's number, from 1; 0 for the front matter
  uint64_t offset = 0;        // where it begins in the source
  uint64_t length = 0;        // bytes up to the next row's start, or the source's end
  std::u32string found_title;
  std::optional<std::u32string> edited_title;
  bool ticked = true;
  // Cannot be unticked: the front matter, and the first chapter when there is no front
  // matter's piece before it to join.
  bool fixed = false;

  const std::u32string& title() const { return edited_title ? *edited_title : found_title; }
};

class PreviewTable {
 public:
  using Titles = std::vector<std::pair<uint64_t, std::u32string>>;

  // The rows of `list`, found in a source of `size` bytes, with the chapters that begin at
  // `unticked` unticked and the titles of `titles` in place, where their chapters are found.
  void load(const ChapterList& list, uint64_t size, const std::vector<uint64_t>& unticked,
            const Titles& titles);
  void clear() { rows_.clear(); }

  const std::vector<PreviewRow>& rows() const { return rows_; }

  // False, with nothing changed, for a fixed row.
  bool set_ticked(std::size_t row, bool ticked);
  // Whether the row's title may be edited: a chapter's may, the front matter's may not.
  bool title_editable(std::size_t row) const;
  // Sets an edited title; one that is empty or the one found undoes the edit. False, with
  // nothing changed, for a row whose title may not be edited.
  bool set_title(std::size_t row, std::u32string title);

  // Chapters that stay cuts, and those unticked.
  std::size_t ticked_chapters() const;
  std::size_t unticked_chapters() const;
  // What the split needs: the starts of the unticked chapters and the edited titles.
  std::vector<uint64_t> unticked_starts() const;
  Titles edited_titles() const;

 private:
  std::vector<PreviewRow> rows_;
};

// `bytes` in KB with one decimal: "0.0", "12.5", "204800.0".
std::string kb_text(uint64_t bytes);
