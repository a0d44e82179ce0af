// --chapter-regex: the pattern that names the chapter headings, compiled from the command line.
#pragma once

#include <optional>
#include <string>

#include "split/chapters/heading_pattern.h"

// The pattern (a host text, as the command line gives it) compiled; nothing when it is
// refused, and `error` says why: "标题规则无效：" and the reason, in the host's texts.
std::optional<HeadingPattern> heading_pattern_of(const std::string& pattern, std::string* error);
