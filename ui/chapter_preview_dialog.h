// The chapter preview: a modal dialog that shows one source's chapters as a split by chapter
// would find them, and lets the user choose how the source is read (its encoding, its heading
// rule), untick chapters that should stay with the one before, and edit titles.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "ui/kept_choices.h"

// The identifiers of the preview's controls; 确定 and 取消 are IDOK and IDCANCEL.
enum PreviewControl : int {
  kPreviewPath = 101,  // the source's path
  kPreviewEncoding,    // 编码: 自动（识别为 …）, GBK, UTF-8, UTF-16LE, UTF-16BE, Big5
  kPreviewRule,        // 标题规则: 自动（…）, 自定义
  kPreviewRuleText,    // the regular expression of 自定义
  kPreviewApply,       // 应用
  kPreviewChapters,    // the list of chapters
  kPreviewStatus,      // 共 N 章, 未找到章节标题, or what went wrong
};

// Shows the preview of the source at `path`, owned by `owner` and centred on it, starting
// from `kept` (the automatic choice when null, or when the source has changed since). The
// choices to keep when it is closed with 确定; none with 取消, Esc or the close box.
std::optional<PreviewChoices> show_chapter_preview(HWND owner, const std::string& path,
                                                   const PreviewChoices* kept);
