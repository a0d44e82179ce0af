// The chapter preview's table and the choices kept from it, apart from any window: which rows
// a list of chapters gives, what may be unticked or renamed, what survives a new reading, and
// that what the table hands the run cuts the book where the table shows it.
#include "ui/preview_table.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "split/chapter_cuts.h"
#include "split/source_choices.h"
#include "ui/kept_choices.h"

namespace {

// Three chapters at 100, 400 and 900 in a source of 1500 bytes, with front matter or without
// (the first chapter then begins at 0).
ChapterList three_chapters(bool front_matter) {
  ChapterList list;
  list.front_matter = front_matter;
  list.chapters = {
      {front_matter ? 100u : 0u, U"第一章 出门"}, {400, U"第二章 渡口"}, {900, U"第三章 长安"}};
  return list;
}

TEST(PreviewTable, TheFrontMatterLeadsAndNeitherItNorAChapterWithNothingBeforeCanBeUnticked) {
  for (bool front_matter : {true, false}) {
    SCOPED_TRACE(front_matter ? "front matter" : "blank front matter");
    PreviewTable table;
    table.load(three_chapters(front_matter), 1500, {}, {});
    const std::vector<PreviewRow>& rows = table.rows();
    ASSERT_EQ(rows.size(), front_matter ? 4u : 3u);
    const std::size_t first = front_matter ? 1 : 0;
    if (front_matter) {
      EXPECT_TRUE(rows[0].front_matter);
      EXPECT_EQ(rows[0].title(), U"前言");
      EXPECT_EQ(rows[0].offset, 0u);
      EXPECT_EQ(rows[0].length, 100u);
      EXPECT_FALSE(table.title_editable(0));
      EXPECT_FALSE(table.set_title(0, U"序"));
    }
    uint64_t total = 0;
    for (const PreviewRow& row : rows) total += row.length;
    EXPECT_EQ(total, 1500u);
    EXPECT_EQ(rows[first].number, 1u);
    EXPECT_EQ(rows[first + 2].number, 3u);
    EXPECT_EQ(rows[first + 2].length, 600u);
    // The first row can never be unticked; the first chapter can when the front matter is a
    // piece for it to join.
    EXPECT_FALSE(table.set_ticked(0, false));
    EXPECT_TRUE(table.set_ticked(1, false));
    EXPECT_EQ(table.ticked_chapters(), 2u);
    EXPECT_EQ(table.unticked_chapters(), 1u);
  }
}

TEST(PreviewTable, TitlesEditedAreKeptUnlessEmptyOrAsFound) {
  PreviewTable table;
  table.load(three_chapters(true), 1500, {}, {});
  EXPECT_TRUE(table.set_title(1, U"第一章 离家"));
  EXPECT_TRUE(table.set_title(2, U"第二章 渡口"));  // as found: no edit
  EXPECT_TRUE(table.set_title(3, U"尾声"));
  EXPECT_TRUE(table.set_title(3, U""));  // empty: the title found again
  EXPECT_EQ(table.rows()[1].title(), U"第一章 离家");
  EXPECT_EQ(table.rows()[3].title(), U"第三章 长安");
  EXPECT_EQ(table.edited_titles(), (PreviewTable::Titles{{100, U"第一章 离家"}}));
}

TEST(PreviewTable, EditsSurviveANewReadingWhereTheirChaptersAreFoundAgain) {
  // Kept for chapters at 100 (now the first of a book without front matter: it cannot stay
  // unticked), 400 and 650 (no chapter begins there any more).
  ChapterList list = three_chapters(false);
  list.chapters[0].offset = 100;
  PreviewTable table;
  table.load(list, 1500, {100, 400, 650},
             {{400, U"渡口"}, {650, U"不见了"}, {900, U"第三章 长安"}});
  EXPECT_TRUE(table.rows()[0].ticked);
  EXPECT_FALSE(table.rows()[1].ticked);
  EXPECT_TRUE(table.rows()[2].ticked);
  EXPECT_EQ(table.unticked_starts(), std::vector<uint64_t>{400});
  EXPECT_EQ(table.edited_titles(), (PreviewTable::Titles{{400, U"渡口"}}));
  EXPECT_EQ(table.rows()[0].length, 300u);  // from its own start
}

// What the table hands the run, applied as the run applies it, gives the pieces the table
// shows: an unticked chapter goes with the one before, a renamed one names its piece.
TEST(PreviewTable, ItsChoicesCutTheBookWhereItShowsTheCuts) {
  for (bool front_matter : {true, false}) {
    SCOPED_TRACE(front_matter ? "front matter" : "blank front matter");
    PreviewTable table;
    table.load(three_chapters(front_matter), 1500, {}, {});
    const std::size_t first = front_matter ? 1 : 0;
    table.set_ticked(first, false);  // refused without front matter
    table.set_ticked(first + 2, false);
    table.set_title(first + 1, U"渡口");
    SourceChoices choices;
    choices.unticked = table.unticked_starts();
    choices.titles = table.edited_titles();
    ChapterList list = three_chapters(front_matter);
    apply_chapter_edits(choices, &list);
    const ChapterPieces pieces = group_chapters(list, 1);
    std::vector<uint64_t> shown;
    std::vector<std::u32string> titles;
    for (const PreviewRow& row : table.rows()) {
      if (!row.ticked) continue;
      shown.push_back(shown.empty() ? 0 : row.offset);
      titles.push_back(row.title());
    }
    EXPECT_EQ(pieces.starts, shown);
    EXPECT_EQ(pieces.titles, titles);
  }
}

TEST(PreviewTable, KbTextHasOneDecimal) {
  const std::pair<uint64_t, const char*> cases[] = {
      {0, "0.0"},     {51, "0.0"},     {52, "0.1"},
      {1023, "1.0"},  {1024, "1.0"},   {1536, "1.5"},
      {10188, "9.9"}, {10189, "10.0"}, {uint64_t{204800} * 1024, "204800.0"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(kb_text(bytes), text) << bytes;
}

TEST(KeptChoices, AreFoundByTheirRowAndGoWithIt) {
  KeptChoices kept;
  EXPECT_EQ(kept.find(1), nullptr);
  PreviewChoices first;
  first.choices.unticked = {400};
  kept.keep(1, first, {1});
  PreviewChoices second;
  second.choices.encoding = Encoding::utf16be;
  kept.keep(2, second, {1, 2});
  ASSERT_NE(kept.find(1), nullptr);
  EXPECT_EQ(kept.find(1)->choices.unticked, std::vector<uint64_t>{400});
  ASSERT_NE(kept.find(2), nullptr);
  EXPECT_EQ(kept.find(2)->choices.encoding, Encoding::utf16be);
  // Row 1 has been removed: what was kept for it goes when the next choices are kept.
  PreviewChoices third;
  third.rule_text = L"^第";
  kept.keep(2, third, {2, 3});
  EXPECT_EQ(kept.find(1), nullptr);
  ASSERT_NE(kept.find(2), nullptr);
  EXPECT_EQ(kept.find(2)->rule_text, L"^第");
  EXPECT_FALSE(kept.find(2)->choices.encoding);
}

}  // namespace
