/*
 * Defines the main window's member table with the Row builder: each row is a MemberRecord whose
 * defaults are changed by chained calls. The file also gives lookups over any template.
 * template_is_valid checks what building relies on, and find_member and find_handler then scan the
 * rows and event bindings in a straight line. The event tables bind event numbers to the command
 * handlers of each member.
 */
#include "ui/window_template.h"

#include <cstring>
#include <iterator>

#include "ui/commands.h"
#include "ui/preview_commands.h"

namespace {

constexpr FontSpec kStartFont = {"宋体", -35, 700};

// Event tables are static arrays, and EventTable keeps only a pointer and a count, so these arrays
// must outlive the template.
constexpr EventBinding kWindowEvents[] = {
    {window_created, on_window_created},
    {window_will_be_destroyed, on_window_will_be_destroyed},
};
constexpr EventBinding kStartEvents[] = {{button_clicked, start_split_clicked}};
constexpr EventBinding kClearEvents[] = {{button_clicked, clear_list_clicked}};
constexpr EventBinding kAddEvents[] = {{button_clicked, add_files_clicked}};
constexpr EventBinding kBrowseEvents[] = {{button_clicked, browse_folder_clicked}};
constexpr EventBinding kDropEvents[] = {{drop_got_file, files_dropped}};
// The source list's three events each have their own number, so they share one table.
constexpr EventBinding kListEvents[] = {{list_delete_key, delete_key_on_list},
                                        {list_row_double_clicked, source_row_double_clicked},
                                        {list_context_menu, source_list_menu_asked}};
constexpr EventBinding kPreviewEvents[] = {{button_clicked, preview_clicked}};
constexpr EventBinding kSplitModeEvents[] = {{radio_checked, split_mode_chosen}};

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A place in the parent's client area, and the outer size.
struct Place {
  int32_t left, top, width, height;
};

// One row of the table: the columns every member has, then, by name, what sets the member
// apart from the defaults of MemberRecord.
class Row {
 public:
  // Sets the columns every row has; every other field keeps MemberRecord's default until a chained
  // call changes it.
  Row(MemberKind kind, MemberId id, const char* name, std::optional<MemberId> parent, Place place,
      const char* text = "") {
    record_.kind = kind;
    record_.id = id;
    record_.name = name;
    record_.parent = parent;
    record_.left = place.left;
    record_.top = place.top;
    record_.width = place.width;
    record_.height = place.height;
    record_.text = text;
  }
  // Each modifier returns a changed copy and leaves this row as it was, so calls chain in any
  // order; setting the same field twice keeps the last value.
  Row hidden() const { return changed(&MemberRecord::visible, false); }
  Row disabled() const { return changed(&MemberRecord::disabled, true); }
  Row tab_stop() const { return changed(&MemberRecord::tab_stop, true); }
  Row checked() const { return changed(&MemberRecord::checked, true); }
  Row pointer(LPCSTR pointer) const { return changed(&MemberRecord::pointer, pointer); }
  Row style(DWORD kind_style) const { return changed(&MemberRecord::kind_style, kind_style); }
  // Only the address of `font` is stored, so the font must outlive the template, as kStartFont
  // does.
  Row font(const FontSpec& font) const { return changed(&MemberRecord::font, &font); }
  Row text_colour(COLORREF colour) const { return changed(&MemberRecord::text_colour, colour); }
  Row back_colour(COLORREF colour) const { return changed(&MemberRecord::back_colour, colour); }
  Row digits_filter() const { return changed(&MemberRecord::digits_filter, true); }
  Row events(EventTable events) const { return changed(&MemberRecord::events, events); }

  // Lets a Row stand in the MemberRecord array's initialiser by copying its record out.
  operator MemberRecord() const { return record_; }

 private:
  template <typename Field, typename Value>
  Row changed(Field MemberRecord::*field, Value value) const {
    // `field` points to a member of MemberRecord, so one template serves every modifier. For
    // example, hidden() sets `visible` to false in the copy.
    Row row = *this;
    row.record_.*field = value;
    return row;
  }

  // Value-initialised, so each field starts from its default member initialiser.
  MemberRecord record_ = {};
};

using K = MemberKind;
using M = MemberId;
// The parent named by rows placed straight in the window rather than in a group box.
constexpr M kInWindow = M::main_window;

// The window first, then its members from the top of the stacking order downwards. A
// member placed in a group box names the box as its parent and counts its place from the
// box's client area.
// clang-format off
const MemberRecord kMembers[] = {
    Row(K::window, M::main_window, "Quorvane", std::nullopt, {50, 50, 640, 480}, "Quorvane")
        .events(kWindowEvents),
    Row(K::Button, M::preview_button, "按钮5", kInWindow, {376, 416, 216, 24}, "预览章节…")
        .tab_stop().style(BS_CENTER | BS_VCENTER).events(kPreviewEvents),
    Row(K::Button, M::start_button, "按钮4", kInWindow, {376, 264, 216, 144}, "开始分割")
        .tab_stop().pointer(IDC_HAND).style(BS_OWNERDRAW).font(kStartFont)
        .events(kStartEvents),
    Row(K::RadioBox, M::title_names_radio, "单选框4", M::naming_group, {128, 24, 112, 24}, "文件名+章节名")
        .disabled().tab_stop().style(BS_LEFT | BS_VCENTER),
    Row(K::RadioBox, M::number_names_radio, "单选框3", M::naming_group, {16, 24, 96, 24}, "文件名+序号")
        .tab_stop().checked().style(BS_LEFT | BS_VCENTER),
    Row(K::GroupBox, M::naming_group, "分组框2", kInWindow, {344, 196, 280, 56}, "生成选择")
        .style(BS_LEFT).text_colour(kBlue),
    Row(K::RadioBox, M::by_chapter_radio, "单选框2", M::split_group, {8, 48, 80, 20}, "按章节")
        .tab_stop().style(BS_LEFT | BS_VCENTER).events(kSplitModeEvents),
    Row(K::Label, M::chapters_unit_label, "标签4", M::split_group, {192, 48, 80, 20}, "章一个文件"),
    Row(K::EditBox, M::chapters_field, "编辑框3", M::split_group, {104, 48, 80, 20}, "1")
        .disabled().tab_stop().style(ES_CENTER).back_colour(kWhite).digits_filter(),
    Row(K::RadioBox, M::by_size_radio, "单选框1", M::split_group, {8, 24, 80, 20}, "按长度")
        .tab_stop().checked().style(BS_LEFT | BS_VCENTER).events(kSplitModeEvents),
    Row(K::Label, M::size_unit_label, "标签3", M::split_group, {192, 24, 80, 20}, "KB"),
    Row(K::EditBox, M::size_field, "编辑框2", M::split_group, {104, 24, 80, 20}, "1000")
        .tab_stop().style(ES_CENTER).back_colour(kWhite).digits_filter(),
    Row(K::GroupBox, M::split_group, "分组框1", kInWindow, {344, 112, 280, 76}, "分割选项")
        .style(BS_LEFT).text_colour(kBlue),
    Row(K::Label, M::output_folder_label, "标签1", kInWindow, {344, 48, 80, 20}, "输出目录"),
    Row(K::EditBox, M::output_folder_field, "编辑框1", kInWindow, {344, 80, 256, 20}, "C:\\")
        .tab_stop().style(ES_LEFT).back_colour(kWhite),
    Row(K::Button, M::browse_button, "按钮1", kInWindow, {600, 80, 25, 20}, ">>")
        .tab_stop().style(BS_CENTER | BS_BOTTOM).events(kBrowseEvents),
    Row(K::Button, M::clear_button, "按钮3", kInWindow, {96, 8, 80, 32}, "清空列表")
        .tab_stop().style(BS_CENTER | BS_VCENTER).events(kClearEvents),
    Row(K::Button, M::add_files_button, "按钮2", kInWindow, {8, 8, 80, 32}, "添加文件")
        .tab_stop().style(BS_CENTER | BS_VCENTER).events(kAddEvents),
    Row(K::DropTarget, M::drop_target, "拖放对象1", kInWindow, {280, 63, 26, 26})
        .hidden().events(kDropEvents),
    Row(K::ListView, M::source_list, "超级列表框1", kInWindow, {8, 48, 328, 392})
        .tab_stop().back_colour(kWhite).events(kListEvents),
};
// clang-format on

constexpr WindowTemplate kTemplate = {kMembers, std::size(kMembers)};

}  // namespace

// Returns the one static table, so the reference stays valid for the whole program.
const WindowTemplate& main_window_template() {
  return kTemplate;
}

bool template_is_valid(const WindowTemplate& layout) {
  // A null or empty template fails here, before members[0] is read.
  if (layout.members == nullptr || layout.count == 0) return false;
  const MemberRecord& window = layout.members[0];
  // The first row must be the window and have no parent; the second loop bars every later row from
  // being the window.
  if (window.kind != MemberKind::window || window.id != MemberId::main_window || window.parent) {
    return false;
  }
  // One flag per identifier, indexed by its number. An identifier at or past kMemberIdCount fails
  // before it is used as an index.
  bool seen[kMemberIdCount] = {};
  for (std::size_t i = 0; i < layout.count; ++i) {
    const MemberRecord& member = layout.members[i];
    const auto id = static_cast<std::size_t>(member.id);
    if (id >= kMemberIdCount || seen[id]) return false;
    seen[id] = true;
    if (member.name == nullptr || member.text == nullptr) return false;
    if (member.width <= 0 || member.height <= 0) return false;
    // A table that claims bindings must point to them; the default, a count of 0 with no pointer,
    // passes.
    if (member.events.count != 0 && member.events.bindings == nullptr) return false;
    // Each name is compared with every earlier row, so 20 rows take 190 comparisons.
    for (std::size_t j = 0; j < i; ++j) {
      if (std::strcmp(layout.members[j].name, member.name) == 0) return false;
    }
  }
  // Parents are checked in a second pass, once every identifier is known to be unique, so
  // find_member returns the single row of each parent.
  for (std::size_t i = 1; i < layout.count; ++i) {
    const MemberRecord& member = layout.members[i];
    // A parent may come later in the template order: members are created in reverse
    // order and moved into their group boxes afterwards.
    if (member.kind == MemberKind::window || !member.parent || *member.parent == member.id) {
      return false;
    }
    // A parent identifier with no row fails, as does a parent that is neither the window nor a
    // group box, such as a button.
    const MemberRecord* parent = find_member(layout, *member.parent);
    if (!parent || (parent->kind != MemberKind::window && parent->kind != MemberKind::GroupBox)) {
      return false;
    }
  }
  return true;
}

// In a valid template each identifier appears once, so the first match is the only one.
const MemberRecord* find_member(const WindowTemplate& layout, MemberId id) {
  for (std::size_t i = 0; i < layout.count; ++i) {
    if (layout.members[i].id == id) return &layout.members[i];
  }
  return nullptr;
}

// Returns the first binding for `event`. Event numbers repeat across kinds (button_clicked and
// radio_checked are both 0), so a number is only meaningful together with the member's kind.
EventHandler find_handler(const MemberRecord& member, int32_t event) {
  for (std::size_t i = 0; i < member.events.count; ++i) {
    if (member.events.bindings[i].event == event) return member.events.bindings[i].handler;
  }
  // The result is also null when the member has no event table, since its count is 0.
  return nullptr;
}
