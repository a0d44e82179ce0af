// The reasons a failure line gives for what the system said, in Chinese where it is one of
// the common cases. Sources are UTF-8; the Windows build stores them in the ANSI code page.
#pragma once

namespace reason {

inline constexpr char kDiskFull[] = "磁盘已满";
inline constexpr char kAccessDenied[] = "拒绝访问";
inline constexpr char kReadOnly[] = "只读";
inline constexpr char kPathNotFound[] = "找不到路径";
inline constexpr char kFileNotFound[] = "文件不存在";
inline constexpr char kNameTooLong[] = "文件名过长";
inline constexpr char kFileInUse[] = "文件已被占用";
inline constexpr char kFileTooLarge[] = "文件过大";
inline constexpr char kIsFolder[] = "是文件夹";
inline constexpr char kNotAFile[] = "不是普通文件";
inline constexpr char kSourceChanged[] = "文件在分割时被改短";

}  // namespace reason
