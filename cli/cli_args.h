// The command line of quorvane-split.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/console_host.h"
#include "split/text/encoding.h"

struct CliArgs {
  enum Action { split, list_chapters, help, version, usage_error };
  Action action = usage_error;
  ConsoleSettings settings;
  EncodingChoice encoding;                   // --encoding; guessed for auto
  std::optional<std::string> chapter_regex;  // --chapter-regex, in the host's encoding
  std::optional<std::string> toc;  // --toc FILE: the one source's chapters, listed by hand
  // --progress: a progress line on standard error even when it is not a terminal.
  bool progress = false;
  std::string error;  // for usage_error
};

// quorvane-split [options] --out FOLDER SOURCE...  or  quorvane-split --list-chapters SOURCE...
// Options also take the form --name=value, and "--" comes before sources that begin with a
// dash. An option's value never starts with "--" unless it is given after "=".
CliArgs parse_cli_args(const std::vector<std::string>& args);

extern const char kUsageText[];
