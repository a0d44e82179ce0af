// The texts of the chapter preview and of the source list's menu. Sources are UTF-8; the
// Windows build stores them in the ANSI code page (936), and the preview shows them through
// the wide calls.
#pragma once

namespace preview_text {

inline constexpr char kCaption[] = "章节预览";
inline constexpr char kFileLabel[] = "文件：";
inline constexpr char kEncodingLabel[] = "编码：";
// "自动（识别为 GBK）": the encoding guessed between the two halves.
inline constexpr char kAutoEncodingBefore[] = "自动（识别为 ";
inline constexpr char kAutoEncodingAfter[] = "）";
inline constexpr char kRuleLabel[] = "标题规则：";
// "自动（第N章）": the form of heading chosen between the two halves; "自动" alone when none.
inline constexpr char kAutoRule[] = "自动";
inline constexpr char kAutoRuleBefore[] = "自动（";
inline constexpr char kAutoRuleAfter[] = "）";
inline constexpr char kCustomRule[] = "自定义";
inline constexpr char kApply[] = "应用";
inline constexpr char kNumberColumn[] = "序号";
inline constexpr char kTitleColumn[] = "标题";
inline constexpr char kOffsetColumn[] = "位置（KB）";
inline constexpr char kLengthColumn[] = "长度（KB）";
inline constexpr char kOk[] = "确定";
inline constexpr char kCancel[] = "取消";
// "共 120 章", "共 118 章（取消 2 处）".
inline constexpr char kChaptersBefore[] = "共 ";
inline constexpr char kChaptersAfter[] = " 章";
inline constexpr char kUntickedBefore[] = "（取消 ";
inline constexpr char kUntickedAfter[] = " 处）";
// After 未找到章节标题, for a source read as GBK or Big5 that is almost all UTF-8.
inline constexpr char kAlmostUtf8[] = "（几乎全是 UTF-8 文本，可选择编码 UTF-8）";

// The source list's menu.
inline constexpr char kPreviewItem[] = "预览章节…";
inline constexpr char kRemoveItem[] = "移除";

}  // namespace preview_text
