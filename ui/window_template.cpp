#include "ui/window_template.h"

#include <cstring>
#include <iterator>

#include "ui/commands.h"

namespace {

constexpr FontSpec kStartFont = {"宋体", -35, 700};

constexpr EventBinding kWindowEvents[] = {
    {window_created, on_window_created},
    {window_will_be_destroyed, on_window_will_be_destroyed},
};
constexpr EventBinding kStartEvents[] = {{button_clicked, start_split_clicked}};
constexpr EventBinding kClearEvents[] = {{button_clicked, clear_list_clicked}};
constexpr EventBinding kAddEvents[] = {{button_clicked, add_files_clicked}};
constexpr EventBinding kBrowseEvents[] = {{button_clicked, browse_folder_clicked}};
constexpr EventBinding kDropEvents[] = {{drop_got_file, files_dropped}};
constexpr EventBinding kListEvents[] = {{list_delete_key, delete_key_on_list}};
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
  Row(MemberKind kind, const char* name, int32_t parent, Place place, const char* text = "") {
    record_.kind = kind;
    record_.name = name;
    record_.parent = parent;
    record_.left = place.left;
    record_.top = place.top;
    record_.width = place.width;
    record_.height = place.height;
    record_.text = text;
  }
  Row hidden() const { return changed(&MemberRecord::visible, false); }
  Row disabled() const { return changed(&MemberRecord::disabled, true); }
  Row tab_stop() const { return changed(&MemberRecord::tab_stop, true); }
  Row checked() const { return changed(&MemberRecord::checked, true); }
  Row pointer(LPCSTR pointer) const { return changed(&MemberRecord::pointer, pointer); }
  Row style(DWORD kind_style) const { return changed(&MemberRecord::kind_style, kind_style); }
  Row font(const FontSpec& font) const { return changed(&MemberRecord::font, &font); }
  Row text_colour(COLORREF colour) const { return changed(&MemberRecord::text_colour, colour); }
  Row back_colour(COLORREF colour) const { return changed(&MemberRecord::back_colour, colour); }
  Row digits_filter() const { return changed(&MemberRecord::digits_filter, true); }
  Row events(EventTable events) const { return changed(&MemberRecord::events, events); }

  operator MemberRecord() const { return record_; }

 private:
  template <typename Field, typename Value>
  Row changed(Field MemberRecord::*field, Value value) const {
    Row row = *this;
    row.record_.*field = value;
    return row;
  }

  MemberRecord record_ = {};
};

// The window first, then its members from the top of the stacking order downwards. A
// member placed in a group box names the box as its parent and counts its place from the
// box's client area.
// clang-format off
const MemberRecord kMembers[] = {
    Row(MemberKind::window, "Quorvane", -1, {50, 50, 640, 480}, "Quorvane")
        .events(kWindowEvents),
    Row(MemberKind::Button, "按钮4", main_window, {376, 264, 216, 144}, "开始分割")
        .tab_stop().pointer(IDC_HAND).style(BS_CENTER | BS_VCENTER).font(kStartFont)
        .events(kStartEvents),
    Row(MemberKind::RadioBox, "单选框4", 分组框2, {128, 24, 112, 24}, "文件名+章节名")
        .disabled().tab_stop().style(BS_LEFT | BS_VCENTER),
    Row(MemberKind::RadioBox, "单选框3", 分组框2, {16, 24, 96, 24}, "文件名+序号")
        .tab_stop().checked().style(BS_LEFT | BS_VCENTER),
    Row(MemberKind::GroupBox, "分组框2", main_window, {344, 196, 280, 56}, "生成选择")
        .style(BS_LEFT).text_colour(kBlue),
    Row(MemberKind::RadioBox, "单选框2", 分组框1, {8, 48, 80, 20}, "按章节")
        .tab_stop().style(BS_LEFT | BS_VCENTER).events(kSplitModeEvents),
    Row(MemberKind::Label, "标签4", 分组框1, {192, 48, 80, 20}, "章一个文件"),
    Row(MemberKind::EditBox, "编辑框3", 分组框1, {104, 48, 80, 20}, "1")
        .disabled().tab_stop().style(ES_CENTER).back_colour(kWhite).digits_filter(),
    Row(MemberKind::RadioBox, "单选框1", 分组框1, {8, 24, 80, 20}, "按长度")
        .tab_stop().checked().style(BS_LEFT | BS_VCENTER).events(kSplitModeEvents),
    Row(MemberKind::Label, "标签3", 分组框1, {192, 24, 80, 20}, "KB"),
    Row(MemberKind::EditBox, "编辑框2", 分组框1, {104, 24, 80, 20}, "1000")
        .tab_stop().style(ES_CENTER).back_colour(kWhite).digits_filter(),
    Row(MemberKind::GroupBox, "分组框1", main_window, {344, 112, 280, 76}, "分割选项")
        .style(BS_LEFT).text_colour(kBlue),
    Row(MemberKind::Label, "标签1", main_window, {344, 48, 80, 20}, "输出目录"),
    Row(MemberKind::EditBox, "编辑框1", main_window, {344, 80, 256, 20}, "C:\\")
        .tab_stop().style(ES_LEFT).back_colour(kWhite),
    Row(MemberKind::Button, "按钮1", main_window, {600, 80, 25, 20}, ">>")
        .tab_stop().style(BS_CENTER | BS_BOTTOM).events(kBrowseEvents),
    Row(MemberKind::Button, "按钮3", main_window, {96, 8, 80, 32}, "清空列表")
        .tab_stop().style(BS_CENTER | BS_VCENTER).events(kClearEvents),
    Row(MemberKind::Button, "按钮2", main_window, {8, 8, 80, 32}, "添加文件")
        .tab_stop().style(BS_CENTER | BS_VCENTER).events(kAddEvents),
    Row(MemberKind::DropTarget, "拖放对象1", main_window, {280, 63, 26, 26})
        .hidden().events(kDropEvents),
    Row(MemberKind::ListView, "超级列表框1", main_window, {8, 48, 328, 392})
        .tab_stop().back_colour(kWhite).events(kListEvents),
};
// clang-format on

constexpr WindowTemplate kTemplate = {kMembers, std::size(kMembers)};

}  // namespace

const WindowTemplate& main_window_template() {
  return kTemplate;
}

bool template_is_valid(const WindowTemplate& layout) {
  if (layout.members == nullptr || layout.count == 0) return false;
  if (layout.members[0].kind != MemberKind::window || layout.members[0].parent != -1) return false;
  for (std::size_t i = 0; i < layout.count; ++i) {
    const MemberRecord& member = layout.members[i];
    if (member.name == nullptr || member.text == nullptr) return false;
    if (member.width <= 0 || member.height <= 0) return false;
    if (member.events.count != 0 && member.events.bindings == nullptr) return false;
    for (std::size_t j = 0; j < i; ++j) {
      if (std::strcmp(layout.members[j].name, member.name) == 0) return false;
    }
    if (i == 0) continue;
    if (member.kind == MemberKind::window) return false;
    const int32_t parent = member.parent;
    // A parent may come later in the template order: members are created in reverse
    // order and moved into their group boxes afterwards.
    if (parent < 0 || static_cast<std::size_t>(parent) >= layout.count ||
        static_cast<std::size_t>(parent) == i) {
      return false;
    }
    const MemberKind parent_kind = layout.members[parent].kind;
    if (parent_kind != MemberKind::window && parent_kind != MemberKind::GroupBox) return false;
  }
  return true;
}

EventHandler find_handler(const MemberRecord& member, int32_t event) {
  for (std::size_t i = 0; i < member.events.count; ++i) {
    if (member.events.bindings[i].event == event) return member.events.bindings[i].handler;
  }
  return nullptr;
}
