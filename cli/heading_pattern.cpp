#include "cli/heading_pattern.h"

#include <memory>
#include <regex>

#include "split/text/host_text.h"
#include "split/text/text_codec.h"

bool make_heading_predicate(const std::string& pattern, HeadingPredicate* predicate,
                            std::string* error) {
  std::shared_ptr<const std::wregex> expression;
  try {
    expression = std::make_shared<const std::wregex>(to_wide(from_host_text(pattern)),
                                                     std::regex::ECMAScript);
  } catch (const std::regex_error& e) {
    *error = e.what();
    return false;
  }
  *predicate = [expression](std::u32string_view line) {
    try {
      return std::regex_search(to_wide(line), *expression);
    } catch (const std::exception&) {  // a line too complex for the expression: no heading
      return false;
    }
  };
  return true;
}
