/*
 * Maps each UiText value to its literal by scanning a fixed table.
 */
#include "ui/texts.h"

namespace {

struct TextRecord {
  UiText which;
  const char* text;
};

// The order of the records does not matter, because ui_text compares each record's `which` rather
// than indexing by the enum's number.
constexpr TextRecord kTexts[] = {
    {UiText::message_caption, "信息："},
    {UiText::fatal_caption, "错误"},
    {UiText::fatal_heading, "运行时出错!\r\n\r\n"},
    {UiText::fatal_message_label, "错误信息："},
    {UiText::template_unreadable, "载入窗口模板数据段出错!"},
    {UiText::window_load_failed, "载入启动窗口失败"},
    {UiText::window_not_built, "未载入欲访问窗口组件所在的窗口"},
    {UiText::member_handle_missing, "指定窗口或窗口组件不存在或尚未载入"},
    {UiText::open_files_title, "请选择需要分割的文本文件"},
    {UiText::open_files_filter, "文本文件（*.txt）|*.txt"},
    {UiText::source_list_column, "文件路径"},
    {UiText::browse_folder_title, "请选择输出目录"},
    {UiText::out_of_memory, "内存不足，操作未能完成。"},
    {UiText::unexpected_failure, "发生意外错误，操作未能完成。"},
    {UiText::files_not_added, "以下文件未添加："},
    {UiText::name_outside_code_page, "文件名含有当前系统代码页无法表示的字符"},
    {UiText::stop_split, "停止分割"},
    {UiText::stopping_split, "正在停止…"},
    {UiText::progress_file_before, "%（第 "},
    {UiText::progress_file_after, " 个文件）"},
    {UiText::ask_stop_and_exit, "正在分割，要停止并退出吗？"},
};

}  // namespace

const char* ui_text(UiText which) {
  for (const TextRecord& record : kTexts) {
    if (record.which == which) return record.text;
  }
  // A value with no record in the table yields an empty string, never null, so the result can
  // always be used as text.
  return "";
}
