/*
 * Converts the command line's host text for the compiler; on refusal, fills error with the
 * invalid-pattern text and the reason.
 */
#include "cli/heading_pattern.h"

#include "split/chapters/pattern_reasons.h"
#include "split/text/host_text.h"

std::optional<HeadingPattern> heading_pattern_of(const std::string& pattern, std::string* error) {
  PatternError fault;
  std::optional<HeadingPattern> compiled = compile_heading_pattern(from_host_text(pattern), &fault);
  if (!compiled) *error = pattern_message::kInvalid + pattern_reason(fault);
  return compiled;
}
