#include "cli/cli_args.h"

const char kUsageText[] =
    "Usage: quorvane-split [--size KB] [--encoding E] --out FOLDER SOURCE...\n"
    "Cuts each SOURCE into pieces of at most KB kilobytes (default 1000) without splitting\n"
    "a line, written as FOLDER + separator + name + number + .txt, where the separator is\n"
    "the one the source's path uses and the name is the source's file name without its\n"
    "extension. FOLDER is used exactly as given.\n"
    "\n"
    "  --size KB      piece size in KB, 1 to 2097151\n"
    "  --encoding E   the sources' encoding: auto (default: from a byte-order mark, else\n"
    "                 UTF-8 when the first 64 KiB are valid UTF-8, else GBK), gbk, utf-8,\n"
    "                 utf-16le or utf-16be\n"
    "  --out FOLDER   output folder text\n"
    "  --help         show this help\n"
    "  --version      show the version\n"
    "\n"
    "Exit status: 0 all split, 1 some sources not split completely, 2 refused or usage error.\n";

namespace {

CliArgs usage_error(std::string why) {
  CliArgs result;
  result.action = CliArgs::usage_error;
  result.error = std::move(why);
  return result;
}

// `arg` is the option `name`, alone or as name=value.
bool is_option(const std::string& arg, const std::string& name) {
  return arg == name || arg.compare(0, name.size() + 1, name + "=") == 0;
}

// Takes the value of --name=value or of --name followed by a value; false when it is missing.
bool take_value(const std::vector<std::string>& args, std::size_t& i, const std::string& name,
                std::string* value) {
  const std::string& arg = args[i];
  if (arg.size() > name.size()) {
    *value = arg.substr(name.size() + 1);
    return true;
  }
  if (i + 1 >= args.size() || args[i + 1].compare(0, 2, "--") == 0) return false;
  *value = args[++i];
  return true;
}

// The encoding --encoding names: unset for "auto"; false for a name it does not know.
bool encoding_named(const std::string& name, std::optional<Encoding>* encoding) {
  struct Name {
    const char* name;
    std::optional<Encoding> encoding;
  };
  const Name names[] = {{"auto", std::nullopt},
                        {"gbk", Encoding::gbk},
                        {"utf-8", Encoding::utf8},
                        {"utf-16le", Encoding::utf16le},
                        {"utf-16be", Encoding::utf16be}};
  for (const Name& known : names) {
    if (name == known.name) {
      *encoding = known.encoding;
      return true;
    }
  }
  return false;
}

}  // namespace

CliArgs parse_cli_args(const std::vector<std::string>& args) {
  CliArgs result;
  bool has_output_folder = false;
  bool only_sources = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string value;
    if (only_sources || arg.empty() || arg[0] != '-' || arg == "-") {
      result.settings.sources.push_back(arg);
    } else if (arg == "--") {
      only_sources = true;
    } else if (arg == "--help" || arg == "-h") {
      result.action = CliArgs::help;
      return result;
    } else if (arg == "--version") {
      result.action = CliArgs::version;
      return result;
    } else if (is_option(arg, "--size")) {
      if (!take_value(args, i, "--size", &result.settings.size_text)) {
        return usage_error("--size needs a value");
      }
    } else if (is_option(arg, "--out")) {
      if (!take_value(args, i, "--out", &result.settings.output_folder)) {
        return usage_error("--out needs a value");
      }
      has_output_folder = true;
    } else if (is_option(arg, "--encoding")) {
      if (!take_value(args, i, "--encoding", &value))
        return usage_error("--encoding needs a value");
      if (!encoding_named(value, &result.encoding)) return usage_error("unknown encoding " + value);
    } else {
      return usage_error("unknown option " + arg);
    }
  }
  if (!has_output_folder) return usage_error("--out FOLDER is required");
  result.action = CliArgs::split;
  return result;
}
