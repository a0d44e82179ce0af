// What the user chose for one source before the run, in the window's chapter preview or with
// the command line's --toc: how to read it and, by chapter, where its chapters begin and what
// they are called.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "split/chapters/chapter_finder.h"
#include "split/files/file_identity.h"
#include "split/text/encoding.h"

struct SourceChoices {
  std::optional<Encoding> encoding;  // unset: as the run settles every source's
  // By chapter: the heading lines, instead of the automatic choice.
  std::shared_ptr<const HeadingPattern> heading_rule;
  // By chapter: the chapters themselves (offset and title, in order), nothing found.
  std::optional<std::vector<Chapter>> given_chapters;
  // By chapter, applied to the chapters found: starts that are no longer cuts (each joins
  // the chapter before it), and titles edited, by the start of their chapter.
  std::vector<uint64_t> unticked;
  std::vector<std::pair<uint64_t, std::u32string>> titles;
  // The source as it was when the choices were made: a source that has changed since is read
  // as if none had been made, and the report says so.
  std::optional<FileStamp> made_for;

  bool any() const {
    return encoding || heading_rule || given_chapters || !unticked.empty() || !titles.empty();
  }
};

// `list` as `choices` mend it: the unticked chapters joined to the piece before them (the
// first chapter only when the front matter is a piece of its own), the edited titles in place.
void apply_chapter_edits(const SourceChoices& choices, ChapterList* list);
