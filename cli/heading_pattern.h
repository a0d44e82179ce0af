// --chapter-regex: the lines that are chapter headings, as an ECMAScript regular expression.
#pragma once

#include <string>

#include "split/chapters/chapter_finder.h"

// A predicate that is true for a line whose text the pattern (a host text, as the command
// line gives it) matches anywhere. False, and `error` says why, when the pattern is not a
// regular expression.
bool make_heading_predicate(const std::string& pattern, HeadingPredicate* predicate,
                            std::string* error);
