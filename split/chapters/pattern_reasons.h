// The texts that say why a heading pattern is refused. Sources are UTF-8; the Windows build
// stores them in the ANSI code page, as split/messages.h.
#pragma once

#include <string>

#include "split/chapters/heading_pattern.h"
#include "split/chapters/pattern_syntax.h"

namespace pattern_message {

// What the window shows before a reason, and the command line after the option's name.
inline constexpr char kInvalid[] = "标题规则无效：";
// Before a reason that has a place in the pattern: "第 3 个字符：".
inline constexpr char kPlaceBefore[] = "第 ";
inline constexpr char kPlaceAfter[] = " 个字符：";

struct Reason {
  PatternFault fault;
  const char* text;  // %s: the part of the pattern at fault; %d: the limit
  unsigned limit;
  bool has_place;  // preceded by the place in the pattern
};

inline constexpr Reason kReasons[] = {
    {PatternFault::empty, "规则是空的", 0, false},
    {PatternFault::nothing_to_repeat, "“%s”前面没有可以重复的内容", 0, true},
    {PatternFault::repeat_of_anchor, "“%s”不能重复 ^、$、\\b、\\B 这样的位置", 0, true},
    {PatternFault::repeat_after_repeat, "“%s”紧跟在另一个重复次数后面", 0, true},
    {PatternFault::bad_brace, "“{”后面应是重复次数 {m}、{m,} 或 {m,n}；要找“{”本身，请写 \\{", 0,
     true},
    {PatternFault::repeat_reversed, "重复次数“%s”的下限大于上限", 0, true},
    {PatternFault::repeat_too_large, "重复次数“%s”太大，最多 %d", kMaxRepeatCount, true},
    {PatternFault::unclosed_group, "“(”没有对应的“)”", 0, true},
    {PatternFault::stray_close, "“)”没有对应的“(”", 0, true},
    {PatternFault::unclosed_class, "“[”没有对应的“]”", 0, true},
    {PatternFault::empty_class, "“[]”里没有任何字符；要找“]”，请写 \\]", 0, true},
    {PatternFault::range_reversed, "范围“%s”的起点大于终点", 0, true},
    {PatternFault::range_of_class, "范围“%s”的一端是一类字符，不是一个字符", 0, true},
    {PatternFault::unknown_escape, "未知的转义“%s”", 0, true},
    {PatternFault::trailing_backslash, "最后的“\\”后面少了字符", 0, true},
    {PatternFault::bad_hex_escape, "“%s”应写成 \\xHH、\\uHHHH 或 \\u{H…}（H 为十六进制数字）", 0,
     true},
    {PatternFault::code_point_too_large, "“%s”超出了 Unicode 的范围（最大 10FFFF）", 0, true},
    {PatternFault::property_escape, "不支持 Unicode 属性“%s{…}”", 0, true},
    {PatternFault::backreference, "不支持反向引用“%s”", 0, true},
    {PatternFault::lookaround, "不支持环视“%s…)”", 0, true},
    {PatternFault::unknown_group, "不认识的分组“%s”：只能用 ( )、(?: ) 或 (?<名字> )", 0, true},
    {PatternFault::too_deep, "括号套了超过 %d 层", kMaxPatternNesting, true},
    {PatternFault::too_long, "规则超过 %d 个字符", kMaxPatternLength, false},
    {PatternFault::too_large, "规则太大：展开后超过 %d 步（请减少 {m,n} 的重复次数）",
     kMaxPatternSteps, false},
};

}  // namespace pattern_message

// Why the pattern was refused, in the host's texts: "第 1 个字符：“*”前面没有可以重复的内容".
std::string pattern_reason(const PatternError& error);
