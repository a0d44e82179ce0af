// The command line of quorvane-split.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/console_host.h"
#include "split/encoding.h"

struct CliArgs {
  enum Action { split, help, version, usage_error };
  Action action = usage_error;
  ConsoleSettings settings;
  std::optional<Encoding> encoding;  // --encoding; unset for auto
  std::string error;                 // for usage_error
};

// quorvane-split [--size KB] [--encoding E] --out FOLDER SOURCE...   (also --size=KB and
// the like, and "--" before sources that begin with a dash). An option's value never starts
// with "--" unless it is given after "=".
CliArgs parse_cli_args(const std::vector<std::string>& args);

extern const char kUsageText[];
