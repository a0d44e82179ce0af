/*
 * Builds the host-text reason for a PatternError: the row for its fault, its place first where the
 * row asks, %s filled from the excerpt and %d from the row's limit.
 */
#include "split/chapters/pattern_reasons.h"

#include "split/text/host_text.h"

std::string pattern_reason(const PatternError& error) {
  for (const pattern_message::Reason& reason : pattern_message::kReasons) {
    if (reason.fault != error.fault) continue;
    std::string text;
    if (reason.has_place) {
      // error.at counts from 0, so a fault at the first code point reads as place 1.
      text = pattern_message::kPlaceBefore + std::to_string(error.at + 1) +
             pattern_message::kPlaceAfter;
    }
    for (const char* p = reason.text; *p != '\0'; ++p) {
      if (p[0] == '%' && p[1] == 's') {
        text += to_host_text(error.excerpt);
        ++p;
      } else if (p[0] == '%' && p[1] == 'd') {
        text += std::to_string(reason.limit);
        ++p;
      } else {
        text += *p;
      }
    }
    return text;
  }
  return std::string();
}
