// The texts a split run shows. Sources are UTF-8; the Windows build stores them in the exe
// in the ANSI code page (936), so on each platform they match the paths they are joined with.
#pragma once

namespace message {

inline constexpr char kChooseOutputFolder[] = "请选择输出目录";
inline constexpr char kNoSourceFiles[] = "未添加需分割文件";
inline constexpr char kBadPieceSize[] = "分割大小应为 1 到 2097151 之间的整数（KB）";
inline constexpr char kBadChapterCount[] = "每个文件的章数应为 1 到 9999 之间的整数";
inline constexpr char kFinished[] = "分割完毕";
// The output folder, checked before any source is opened; the path follows the colon.
inline constexpr char kAskCreateOutputFolder[] = "输出目录不存在，要创建吗？";
inline constexpr char kOutputFolderMissing[] = "输出目录不存在：";
inline constexpr char kOutputFolderIsFile[] = "输出目录是一个文件：";
inline constexpr char kCannotCreateOutputFolder[] = "无法创建输出目录：";

// "分割完毕，但有 N 个文件未能完整分割：" is built from these two halves around N.
inline constexpr char kFinishedWithFaultsBefore[] = "分割完毕，但有 ";
inline constexpr char kFinishedWithFaultsAfter[] = " 个文件未能完整分割：";
inline constexpr char kReasonSeparator[] = "：";
inline constexpr char kCannotOpen[] = "无法打开";
inline constexpr char kReadFailed[] = "读取出错";
inline constexpr char kCannotWrite[] = "无法写入 ";
inline constexpr char kWouldOverwriteSource[] = "不覆盖源文件 ";
inline constexpr char kWouldOverwriteOwnPiece[] = "不覆盖本次已生成的文件 ";
inline constexpr char kNoChapters[] = "未找到章节标题";
// Which rule found a source's chapters and how many: "第N章，共 120 章", "自定义规则，共 37 章".
inline constexpr char32_t kCustomRule[] = U"自定义规则";
inline constexpr char32_t kChapterCountBefore[] = U"，共 ";
inline constexpr char32_t kChapterCountAfter[] = U" 章";
// After it, in parentheses, for a source almost all UTF-8 that was read as GBK or Big5.
inline constexpr char kAlmostUtf8CommandLine[] = "几乎全是 UTF-8 文本，可用 --encoding utf-8";
inline constexpr char kAlmostUtf8Window[] = "几乎全是 UTF-8 文本，可在“预览章节…”中选择编码 UTF-8";
inline constexpr char kOutOfMemory[] = "内存不足";
inline constexpr char kProgramFault[] = "程序内部出错";

// The report of a run that was stopped: "已停止分割", then "已完整分割 N 个文件：" and their
// names, "未能完整分割 N 个文件：" and why, "中途停止：NAME（已生成 K 个完整的文件，均已保留）"
// (or "（尚未生成文件）"), and "未开始分割 N 个文件：" with their names.
inline constexpr char kStopped[] = "已停止分割";
inline constexpr char kStoppedCompletedBefore[] = "已完整分割 ";
inline constexpr char kStoppedFailedBefore[] = "未能完整分割 ";
inline constexpr char kNotStartedBefore[] = "未开始分割 ";
inline constexpr char kFilesAfter[] = " 个文件：";
inline constexpr char kInterrupted[] = "中途停止：";
inline constexpr char kInterruptedKeptBefore[] = "（已生成 ";
inline constexpr char kInterruptedKeptAfter[] = " 个完整的文件，均已保留）";
inline constexpr char kInterruptedNothingKept[] = "（尚未生成文件）";

// After a source's name: it was split as if no choice had been made for it in the chapter
// preview, because it changed after.
inline constexpr char kChangedSinceChoices[] = "在预览后已改变，已按自动识别分割";

// The title that names the piece of a source's front matter when it is cut by chapters.
inline constexpr char32_t kFrontMatterTitle[] = U"前言";
inline constexpr char kMoreFaultsBefore[] = "……另有 ";
inline constexpr char kMoreFaultsAfter[] = " 个";

// The system's reason in parentheses after what failed.
inline constexpr char kReasonOpen[] = "（";
inline constexpr char kReasonClose[] = "）";

}  // namespace message
