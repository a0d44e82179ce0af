// The chapter preview of quorvane.exe, driven from this separate process as a user drives it:
// opened with 预览章节…, a double-click or a row's menu; its encoding, heading rule, check boxes
// and titles changed with the keys; kept with 确定 or dropped with Esc; and what it kept seen in
// the pieces that 开始分割 writes.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "split/chapter_preview.h"
#include "split/text/encoding.h"
#include "split/text/text_codec.h"
#include "tests/support/temp_dir.h"
#include "tests/support/text_encode.h"
#include "tests/win/drive.h"
#include "tests/win/preview_drive.h"
#include "ui/ansi_text.h"
#include "ui/chapter_preview_dialog.h"
#include "ui/window_template.h"

namespace {

const char32_t kBody[] =
    U"\u3000\u3000他沿着山间的小路往镇上走去，路边的野花开得正好，露水打湿了他的鞋面，"
    U"远处传来几声鸡鸣，天色渐渐亮了起来。";

// A novel as a download site gives it: a title, the site's notice, a table of contents, then
// two volumes of chapters, in `encoding` with CR LF.
struct Novel {
  std::string bytes;
  std::vector<std::string> titles;  // the chapters' titles, in code page 936
  std::vector<uint64_t> starts;     // where each chapter's piece begins: its volume line or heading
};

Novel make_novel(Encoding encoding) {
  const std::vector<std::u32string> chapters = {U"第一章 出门", U"第二章 渡口", U"第三章 长安",
                                                U"第四章 大雪", U"第五章 归来"};
  std::u32string text;
  const auto line = [&](const std::u32string& l) { text += l + U"\r\n"; };
  line(U"《山路》");
  line(U"作者：某某");
  line(U"本书由某某小说网整理，仅供试阅，请于下载后二十四小时内删除。");
  line(U"");
  line(U"目录");
  for (const std::u32string& chapter : chapters) line(chapter);
  Novel novel;
  std::vector<std::size_t> starts;  // in characters
  for (std::size_t i = 0; i < chapters.size(); ++i) {
    line(U"");
    if (i == 0 || i == 3) {
      starts.push_back(text.size());
      line(i == 0 ? U"第一卷 少年" : U"第二卷 归乡");
      line(U"");
    } else {
      starts.push_back(text.size());
    }
    line(chapters[i]);
    line(U"");
    for (int paragraph = 0; paragraph < 30; ++paragraph) line(kBody);
  }
  novel.bytes = encode_text(encoding, text);
  for (std::size_t i = 0; i < chapters.size(); ++i) {
    novel.titles.push_back(encode_text(Encoding::gbk, chapters[i]));
    novel.starts.push_back(encode_text(encoding, text.substr(0, starts[i])).size());
  }
  return novel;
}

std::wstring wide(const std::string& text) {
  return wide_from_ansi(text);
}

// "12.3": bytes in KB, one decimal, as the preview shows them.
std::wstring kb(uint64_t bytes) {
  const uint64_t tenths = (bytes * 10 + 512) / 1024;
  return std::to_wstring(tenths / 10) + L"." + std::to_wstring(tenths % 10);
}

// The middle of a cell of a list view in the program's process, in the list's client area.
POINT cell_point(HWND list, int row, int column) {
  LentMemory lent(list, sizeof(RECT));
  RECT place = {};
  place.top = column;
  place.left = LVIR_LABEL;
  lent.write(&place, sizeof place);
  SendMessageW(list, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), lent.address());
  lent.read(&place, sizeof place);
  return {(place.left + place.right) / 2, (place.top + place.bottom) / 2};
}

class ChapterPreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = temp_.path();
    ASSERT_FALSE(folder_.empty());
    ASSERT_TRUE(make_dir(out()));
    main_ = start_quorvane(&program_);
    ASSERT_NE(main_, nullptr);
  }
  void TearDown() override { program_.reset(); }

  HWND member(MemberId id) { return member_window(main_, id); }
  std::string out() const { return folder_ + "\\out"; }
  std::string path_of(const std::string& name) const { return folder_ + "\\" + name; }

  // Writes the files and adds them through 添加文件 and the open-files dialog: one by its
  // full path, several by their names in the folder.
  void add_files(const std::vector<std::pair<std::string, std::string>>& files) {
    std::string typed;
    for (const auto& [name, bytes] : files) {
      ASSERT_TRUE(write_bytes(path_of(name), bytes));
      typed += "\"" + name + "\" ";
    }
    click(member(MemberId::add_files_button));
    HWND dialog = wait_for_dialog(program_->pid());
    ASSERT_NE(dialog, nullptr);
    if (files.size() == 1) {
      typed = path_of(files[0].first);
    } else {
      ASSERT_TRUE(enter_dialog_folder(dialog, folder_));
    }
    ASSERT_TRUE(accept_open_dialog(dialog, typed));
    ASSERT_TRUE(wait_gone(dialog));
  }

  // Clicks 预览章节… and waits for the preview.
  HWND open_preview() {
    click(member(MemberId::preview_button));
    return wait_for_preview(program_->pid());
  }
  static HWND part(HWND preview, int id) { return find_control(preview, id); }
  static std::vector<ListRow> rows(HWND preview) {
    return list_view_rows(part(preview, kPreviewChapters), 4);
  }
  static std::wstring status(HWND preview) { return wide_text_of(part(preview, kPreviewStatus)); }
  static bool status_is(HWND preview, const std::string& text) {
    return wait_until([&] { return status(preview) == wide(text); });
  }
  // Closes the preview with 确定, or with Esc from the control that has the focus.
  void press_ok(HWND preview) {
    click(part(preview, IDOK));
    ASSERT_TRUE(wait_gone(preview));
  }
  void press_esc(HWND preview) {
    post_key(focus_of(preview), VK_ESCAPE);
    ASSERT_TRUE(wait_gone(preview));
  }

  // Moves to a row with Home and Down, as the keyboard does. Keys are posted, and so are
  // taken in order; a message sent would overtake them.
  static void go_to_row(HWND list, int row) {
    post_key(list, VK_HOME);
    for (int i = 0; i < row; ++i) post_key(list, VK_DOWN);
  }
  // Unticks (or ticks) a row with Space.
  static void toggle_row(HWND preview, int row) {
    HWND list = part(preview, kPreviewChapters);
    go_to_row(list, row);
    post_key(list, VK_SPACE);
  }
  // Edits a row's title in place: F2, the new text, Enter.
  static void rename_row(HWND preview, int row, const std::string& title) {
    HWND list = part(preview, kPreviewChapters);
    go_to_row(list, row);
    post_key(list, VK_F2);
    HWND editor = nullptr;
    ASSERT_TRUE(
        wait_until([&] { return (editor = FindWindowExW(list, nullptr, L"Edit", nullptr)); }));
    ASSERT_TRUE(set_text(editor, wide(title)));
    post_key(editor, VK_RETURN);
    ASSERT_TRUE(wait_gone(editor));
  }

  // Reads, then closes, the message box that comes up.
  std::string close_box() {
    HWND box = wait_for_dialog(program_->pid(), 30000);
    if (!box) return "(no message box)";
    const std::string text = message_box_text(box);
    close_message_box(box);
    EXPECT_TRUE(wait_gone(box));
    return text;
  }

  // 按章节, one chapter a piece, 文件名+章节名, into a new folder; 开始分割. The run's message.
  std::string split_by_chapter(const std::string& folder) {
    EXPECT_TRUE(make_dir(folder));
    click(member(MemberId::by_chapter_radio));
    click(member(MemberId::title_names_radio));
    EXPECT_TRUE(set_text(member(MemberId::chapters_field), "1"));
    EXPECT_TRUE(set_text(member(MemberId::output_folder_field), folder));
    click(member(MemberId::start_button));
    return close_box();
  }

  // The pieces in `folder`, in number order, each checked to open at `openings` in turn; joined
  // they must be `source`.
  void expect_pieces(const std::string& folder, const std::vector<std::string>& names,
                     const std::string& source) {
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(list_dir(folder), sorted);
    std::string joined;
    for (const std::string& name : names) {
      std::string piece;
      EXPECT_TRUE(read_bytes(folder + "\\" + name, &piece)) << name;
      joined += piece;
    }
    EXPECT_TRUE(joined == source);
  }

  std::unique_ptr<RunningProgram> program_;
  HWND main_ = nullptr;
  TempDir temp_;
  std::string folder_;
};

// The rows the preview shows of the novel: 前言, then each chapter, all ticked.
std::vector<ListRow> novel_rows(const Novel& novel) {
  std::vector<ListRow> expected;
  expected.push_back({{L"", wide("前言"), L"0.0", kb(novel.starts[0])}, true});
  for (std::size_t i = 0; i < novel.titles.size(); ++i) {
    const uint64_t end = i + 1 < novel.starts.size() ? novel.starts[i + 1] : novel.bytes.size();
    expected.push_back({{std::to_wstring(i + 1), wide(novel.titles[i]), kb(novel.starts[i]),
                         kb(end - novel.starts[i])},
                        true});
  }
  return expected;
}

TEST_F(ChapterPreviewTest, ShowsTheChaptersOfANovelWithTheFrontMatterFirst) {
  const Novel novel = make_novel(Encoding::gbk);
  add_files({{"novel.txt", novel.bytes}});
  HWND preview = open_preview();
  ASSERT_NE(preview, nullptr);

  // Owned by the window, centred on it, whole on a screen of 1024 x 768.
  EXPECT_EQ(GetWindow(preview, GW_OWNER), main_);
  EXPECT_FALSE(IsWindowEnabled(main_));
  RECT outer, owner;
  GetWindowRect(preview, &outer);
  GetWindowRect(main_, &owner);
  EXPECT_LE(std::abs((outer.left + outer.right) - (owner.left + owner.right)), 1);
  EXPECT_LE(std::abs((outer.top + outer.bottom) - (owner.top + owner.bottom)), 1);
  EXPECT_LE(outer.right - outer.left, 1024);
  EXPECT_LE(outer.bottom - outer.top, 768);
  EXPECT_TRUE(lies_on_screen(preview));

  EXPECT_EQ(wide_text_of(part(preview, kPreviewPath)), wide(path_of("novel.txt")));
  const std::vector<std::wstring> encodings = {
      wide("自动（识别为 GBK）"), L"GBK", L"UTF-8", L"UTF-16LE", L"UTF-16BE", L"Big5"};
  EXPECT_EQ(combo_items(part(preview, kPreviewEncoding)), encodings);
  EXPECT_EQ(combo_choice(part(preview, kPreviewEncoding)), 0);
  // 自动 names the form of heading the automatic choice took, as the core names it.
  const std::u32string form = preview_chapters(path_of("novel.txt")).list.form;
  const std::vector<std::wstring> rules = {
      form.empty() ? wide("自动") : wide("自动（") + to_wide(form) + wide("）"), wide("自定义")};
  EXPECT_EQ(combo_items(part(preview, kPreviewRule)), rules);
  EXPECT_EQ(combo_choice(part(preview, kPreviewRule)), 0);
  EXPECT_FALSE(IsWindowEnabled(part(preview, kPreviewRuleText)));

  HWND list = part(preview, kPreviewChapters);
  EXPECT_EQ(SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_CHECKBOXES,
            static_cast<LRESULT>(LVS_EX_CHECKBOXES));
  EXPECT_EQ(rows(preview), novel_rows(novel));
  EXPECT_EQ(status(preview), wide("共 5 章"));
  // The front matter is a piece whatever is done: its box stays ticked.
  toggle_row(preview, 0);
  toggle_row(preview, 2);
  EXPECT_TRUE(status_is(preview, "共 4 章（取消 1 处）"));
  EXPECT_TRUE(rows(preview)[0].checked);
  EXPECT_FALSE(rows(preview)[2].checked);

  // Esc drops what was done: the preview opens again as it was, and the run cuts as it would.
  press_esc(preview);
  EXPECT_TRUE(wait_until([&] {
    return IsWindowEnabled(main_) && GetForegroundWindow() == main_ &&
           focus_of(main_) == member(MemberId::preview_button);
  }));
  preview = open_preview();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(rows(preview), novel_rows(novel));
  press_esc(preview);
  const std::string folder = out() + "\\auto";
  EXPECT_EQ(split_by_chapter(folder), "分割完毕");
  expect_pieces(folder,
                {"novel_001_前言.txt", "novel_002_" + novel.titles[0] + ".txt",
                 "novel_003_" + novel.titles[1] + ".txt", "novel_004_" + novel.titles[2] + ".txt",
                 "novel_005_" + novel.titles[3] + ".txt", "novel_006_" + novel.titles[4] + ".txt"},
                novel.bytes);
}

TEST_F(ChapterPreviewTest, UntickedChaptersAndEditedTitlesShapeThePieces) {
  const Novel novel = make_novel(Encoding::gbk);
  add_files({{"novel.txt", novel.bytes}});
  HWND preview = open_preview();
  ASSERT_NE(preview, nullptr);
  // A click on the selected row opens its title for editing; Esc drops what was typed.
  HWND list = part(preview, kPreviewChapters);
  ASSERT_TRUE(select_list_row(list, 2));
  const POINT title = cell_point(list, 2, 1);
  PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(title.x, title.y));
  PostMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(title.x, title.y));
  HWND editor = nullptr;
  ASSERT_TRUE(
      wait_until([&] { return (editor = FindWindowExW(list, nullptr, L"Edit", nullptr)); }));
  EXPECT_EQ(wide_text_of(editor), wide(novel.titles[1]));
  ASSERT_TRUE(set_text(editor, wide("不要")));
  post_key(editor, VK_ESCAPE);
  ASSERT_TRUE(wait_gone(editor));
  EXPECT_TRUE(IsWindow(preview));  // Esc ended the editing, not the preview
  EXPECT_EQ(rows(preview), novel_rows(novel));

  toggle_row(preview, 3);                 // 第三章 goes with 第二章
  rename_row(preview, 1, "第一章 离家");  // 第一章 gets another name
  rename_row(preview, 4, "");             // an empty title is the one found
  EXPECT_TRUE(status_is(preview, "共 4 章（取消 1 处）"));
  std::vector<ListRow> expected = novel_rows(novel);
  expected[3].checked = false;
  expected[1].cells[1] = wide("第一章 离家");
  EXPECT_EQ(rows(preview), expected);
  press_ok(preview);

  const std::string folder = out() + "\\chosen";
  EXPECT_EQ(split_by_chapter(folder), "分割完毕");
  expect_pieces(
      folder,
      {"novel_001_前言.txt", "novel_002_第一章 离家.txt", "novel_003_" + novel.titles[1] + ".txt",
       "novel_004_" + novel.titles[3] + ".txt", "novel_005_" + novel.titles[4] + ".txt"},
      novel.bytes);
  std::string piece;
  ASSERT_TRUE(read_bytes(folder + "\\novel_003_" + novel.titles[1] + ".txt", &piece));
  EXPECT_EQ(piece, novel.bytes.substr(novel.starts[1], novel.starts[3] - novel.starts[1]));

  // Opened again, the preview shows what was kept.
  preview = open_preview();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(rows(preview), expected);
  EXPECT_EQ(status(preview), wide("共 4 章（取消 1 处）"));
  press_esc(preview);

  // A row removed and added again has nothing kept.
  ASSERT_TRUE(select_list_row(member(MemberId::source_list), 0));
  post_key(member(MemberId::source_list), VK_DELETE);
  ASSERT_TRUE(wait_until([&] { return list_rows(member(MemberId::source_list)).empty(); }));
  add_files({{"novel.txt", novel.bytes}});
  preview = open_preview();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(rows(preview), novel_rows(novel));
  press_esc(preview);
}

// UTF-16BE without a byte-order mark is guessed to be GBK, in which it has no chapter heading;
// read as UTF-16BE it has them all, and the split cuts there.
TEST_F(ChapterPreviewTest, AnEncodingChosenChangesTheCutsOfAMisguessedFile) {
  const Novel novel = make_novel(Encoding::utf16be);
  add_files({{"novel.txt", novel.bytes}});
  HWND preview = open_preview();
  ASSERT_NE(preview, nullptr);
  HWND encodings = part(preview, kPreviewEncoding);
  EXPECT_EQ(combo_items(encodings).at(0), wide("自动（识别为 GBK）"));
  EXPECT_EQ(status(preview), wide("未找到章节标题"));
  EXPECT_TRUE(rows(preview).empty());
  // UTF-16BE, chosen in the open list: nothing is read again until the list closes.
  post_key(encodings, VK_F4);
  ASSERT_TRUE(wait_until([&] { return SendMessageW(encodings, CB_GETDROPPEDSTATE, 0, 0) != 0; }));
  for (int i = 0; i < 4; ++i) post_key(encodings, VK_DOWN);
  ASSERT_TRUE(wait_until([&] { return combo_choice(encodings) == 4; }));
  EXPECT_EQ(status(preview), wide("未找到章节标题"));
  post_key(encodings, VK_RETURN);
  EXPECT_TRUE(status_is(preview, "共 5 章"));
  EXPECT_TRUE(IsWindow(preview));  // Enter closed the list, not the preview
  EXPECT_EQ(rows(preview), novel_rows(novel));
  press_ok(preview);

  const std::string folder = out() + "\\utf16be";
  EXPECT_EQ(split_by_chapter(folder), "分割完毕");
  std::vector<std::string> names = {"novel_001_前言.txt"};
  for (std::size_t i = 0; i < novel.titles.size(); ++i) {
    names.push_back("novel_00" + std::to_string(i + 2) + "_" + novel.titles[i] + ".txt");
  }
  expect_pieces(folder, names, novel.bytes);
  std::string piece;
  ASSERT_TRUE(read_bytes(folder + "\\" + names[2], &piece));
  EXPECT_EQ(piece, novel.bytes.substr(novel.starts[1], novel.starts[2] - novel.starts[1]));

  // Opened again, the preview reads it as chosen.
  preview = open_preview();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(combo_choice(part(preview, kPreviewEncoding)), 4);
  EXPECT_EQ(status(preview), wide("共 5 章"));
  press_esc(preview);
}

TEST_F(ChapterPreviewTest, ACustomRuleFindsItsLinesAndABadOneSaysWhy) {
  const Novel novel = make_novel(Encoding::gbk);
  add_files({{"novel.txt", novel.bytes}});
  HWND preview = open_preview();
  ASSERT_NE(preview, nullptr);
  ASSERT_TRUE(choose_combo_item(part(preview, kPreviewRule), 1));  // 自定义
  HWND field = part(preview, kPreviewRuleText);
  EXPECT_TRUE(wait_until([&] { return IsWindowEnabled(field) && focus_of(preview) == field; }));

  ASSERT_TRUE(set_text(field, wide("*第")));
  post_key(field, VK_RETURN);  // Enter in the rule applies it
  EXPECT_TRUE(status_is(preview, "标题规则无效：第 1 个字符：“*”前面没有可以重复的内容"));
  EXPECT_EQ(rows(preview), novel_rows(novel));  // the chapters shown stay as they were
  EXPECT_TRUE(IsWindow(preview));

  // Every line the rule matches is a chapter, the table of contents' too.
  ASSERT_TRUE(set_text(field, wide("^第.章")));
  click(part(preview, kPreviewApply));
  EXPECT_TRUE(status_is(preview, "共 10 章"));
  const std::vector<ListRow> found = rows(preview);
  ASSERT_EQ(found.size(), 11u);
  EXPECT_EQ(found[1].cells[1], wide(novel.titles[0]));
  EXPECT_EQ(found[6].cells[1], wide(novel.titles[0]));
  press_ok(preview);

  // Kept, the rule shows again.
  preview = open_preview();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(combo_choice(part(preview, kPreviewRule)), 1);
  EXPECT_EQ(wide_text_of(part(preview, kPreviewRuleText)), wide("^第.章"));
  EXPECT_EQ(rows(preview), found);
  // Back to the automatic choice, which names its form when it has found one.
  ASSERT_TRUE(choose_combo_item(part(preview, kPreviewRule), 0));
  EXPECT_TRUE(status_is(preview, "共 5 章"));
  EXPECT_EQ(rows(preview), novel_rows(novel));
  press_esc(preview);
}

TEST_F(ChapterPreviewTest, ASourceChangedAfterItsPreviewIsSplitAutomaticallyAndTheReportSaysSo) {
  const Novel novel = make_novel(Encoding::gbk);
  add_files({{"novel.txt", novel.bytes}});
  HWND preview = open_preview();
  ASSERT_NE(preview, nullptr);
  toggle_row(preview, 2);
  EXPECT_TRUE(status_is(preview, "共 4 章（取消 1 处）"));
  press_ok(preview);
  const std::string changed = novel.bytes + encode_text(Encoding::gbk, U"（全书完）\r\n");
  ASSERT_TRUE(write_bytes(path_of("novel.txt"), changed));

  const std::string folder = out() + "\\changed";
  EXPECT_EQ(split_by_chapter(folder), "分割完毕\r\nnovel.txt在预览后已改变，已按自动识别分割");
  EXPECT_EQ(list_dir(folder).size(), 6u);
  // The preview, opened again, reads the source as it is now.
  preview = open_preview();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(status(preview), wide("共 5 章"));
  press_esc(preview);
  // Gone, it says so.
  ASSERT_TRUE(DeleteFileA(path_of("novel.txt").c_str()));
  preview = open_preview();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(status(preview).rfind(wide("novel.txt：无法打开（"), 0), 0u);
  EXPECT_TRUE(rows(preview).empty());
  press_esc(preview);
}

TEST_F(ChapterPreviewTest, OpensForTheSelectedRowTheFirstOrRefusesAnEmptyList) {
  click(member(MemberId::preview_button));
  EXPECT_EQ(close_box(), "未添加需分割文件");

  const Novel novel = make_novel(Encoding::gbk);
  add_files({{"a.txt", novel.bytes}, {"b.txt", novel.bytes}});
  HWND list = member(MemberId::source_list);
  // Nothing selected: the first row.
  ASSERT_TRUE(wait_until([&] { return list_rows(list).size() == 2; }));
  HWND preview = open_preview();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(wide_text_of(part(preview, kPreviewPath)), wide(path_of("a.txt")));
  press_esc(preview);
  ASSERT_TRUE(select_list_row(list, 1));
  preview = open_preview();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(wide_text_of(part(preview, kPreviewPath)), wide(path_of("b.txt")));
  // 确定 keeps what was chosen for b.txt alone.
  toggle_row(preview, 2);
  press_ok(preview);
  ASSERT_TRUE(select_list_row(list, 0));
  preview = open_preview();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(status(preview), wide("共 5 章"));
  press_esc(preview);
  ASSERT_TRUE(select_list_row(list, 1));
  preview = open_preview();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(status(preview), wide("共 4 章（取消 1 处）"));
  press_esc(preview);
}

// Where a row of the source list is on the screen.
POINT row_point(HWND list, int row) {
  LentMemory lent(list, sizeof(RECT));
  RECT place = {};
  place.left = LVIR_LABEL;
  lent.write(&place, sizeof place);
  SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), lent.address());
  lent.read(&place, sizeof place);
  return {place.left + 10, (place.top + place.bottom) / 2};
}

TEST_F(ChapterPreviewTest, ADoubleClickOnARowOpensItsPreview) {
  const Novel novel = make_novel(Encoding::gbk);
  add_files({{"a.txt", novel.bytes}, {"b.txt", novel.bytes}});
  HWND list = member(MemberId::source_list);
  ASSERT_TRUE(wait_until([&] { return list_rows(list).size() == 2; }));
  const POINT at = row_point(list, 1);
  const LPARAM where = MAKELPARAM(at.x, at.y);
  PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, where);
  PostMessageW(list, WM_LBUTTONUP, 0, where);
  PostMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, where);
  PostMessageW(list, WM_LBUTTONUP, 0, where);
  HWND preview = wait_for_preview(program_->pid());
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(wide_text_of(part(preview, kPreviewPath)), wide(path_of("b.txt")));
  press_esc(preview);
}

// The menu of the selected row, from a right click, Shift+F10 or the menu key: 预览章节… opens
// the preview, 移除 removes the row as Del does.
TEST_F(ChapterPreviewTest, TheRowsMenuPreviewsOrRemovesIt) {
  const Novel novel = make_novel(Encoding::gbk);
  add_files({{"a.txt", novel.bytes}, {"b.txt", novel.bytes}, {"c.txt", novel.bytes}});
  HWND list = member(MemberId::source_list);
  ASSERT_TRUE(wait_until([&] { return list_rows(list).size() == 3; }));

  auto menu = [&] { return wait_for_top_window(program_->pid(), "#32768"); };
  // Chooses the menu's `item`-th entry with the arrow keys and Enter.
  auto choose = [&](HWND shown, int item) {
    for (int i = 0; i <= item; ++i) post_key(shown, VK_DOWN);
    post_key(shown, VK_RETURN);
    EXPECT_TRUE(wait_until([&] { return !IsWindowVisible(shown); }));
  };

  // Clicks a row, which selects it and takes the focus.
  auto click_row = [&](int row) {
    const POINT at = row_point(list, row);
    PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    PostMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    ASSERT_TRUE(wait_until([&] {
      return focus_of(main_) == list &&
             SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED) == row;
    }));
  };

  // A right click on the second row.
  const POINT at = row_point(list, 1);
  PostMessageW(list, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
  PostMessageW(list, WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  HWND shown = menu();
  ASSERT_NE(shown, nullptr);
  choose(shown, 0);
  HWND preview = wait_for_preview(program_->pid());
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(wide_text_of(part(preview, kPreviewPath)), wide(path_of("b.txt")));
  press_esc(preview);

  // Shift+F10 on the list, the first row clicked: 移除.
  SetForegroundWindow(main_);
  click_row(0);
  INPUT keys[4] = {};
  const WORD presses[4] = {VK_SHIFT, VK_F10, VK_F10, VK_SHIFT};
  for (int i = 0; i < 4; ++i) {
    keys[i].type = INPUT_KEYBOARD;
    keys[i].ki.wVk = presses[i];
    keys[i].ki.dwFlags = i < 2 ? 0 : KEYEVENTF_KEYUP;
  }
  SendInput(4, keys, sizeof(INPUT));
  shown = menu();
  ASSERT_NE(shown, nullptr);
  choose(shown, 1);
  EXPECT_TRUE(wait_until([&] {
    return list_rows(list) == std::vector<std::string>{path_of("b.txt"), path_of("c.txt")};
  }));

  // The menu key, the last row clicked: 移除 again.
  click_row(1);
  press_key(VK_APPS);
  shown = menu();
  ASSERT_NE(shown, nullptr);
  choose(shown, 1);
  EXPECT_TRUE(
      wait_until([&] { return list_rows(list) == std::vector<std::string>{path_of("b.txt")}; }));
}

}  // namespace
