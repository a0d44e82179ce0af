/*
 * Turns the command-line words into a CliArgs in a single left-to-right pass, sorting each word
 * into a source, a flag or a valued option whose value apply checks. The first refused word,
 * --help or --version ends the pass at once. After the pass, the listing, output-folder and
 * chapter-only rules are checked in a fixed order, so a command line gets one message: the first
 * rule it breaks. main prints the help text below for --help, and on standard error after every
 * usage error.
 */
#include "cli/cli_args.h"

#include <iterator>

#include "split/cut_modes.h"

const char kUsageText[] =
    "Usage: quorvane-split [OPTIONS] --out FOLDER [--mkdir] [--progress] SOURCE...\n"
    "       quorvane-split --list-chapters [--encoding E] [--chapter-regex RE] SOURCE...\n"
    "Cuts each SOURCE into pieces without splitting a line: by length (at most KB kilobytes a\n"
    "piece), or by chapter (N whole chapters a piece, each piece beginning with its first\n"
    "chapter's heading). Pieces are written as FOLDER + separator + name + number + .txt,\n"
    "where the separator is the one the source's path uses and the name is the source's file\n"
    "name without its extension; with --names title, as FOLDER + separator + name + _NNN_ +\n"
    "the first chapter's title + .txt. FOLDER is used exactly as given.\n"
    "\n"
    "  --by size|chapter   cut by length (default) or by chapter\n"
    "  --size KB           piece size in KB, 1 to 2097151 (default 1000)\n"
    "  --chapters N        chapters a piece, 1 to 9999 (default 1)\n"
    "  --names number|title  name pieces by number (default) or by number and chapter title\n"
    "                      (needs --by chapter)\n"
    "  --encoding E        the sources' encoding: auto (default: from a byte-order mark, else\n"
    "                      UTF-8 when the first 64 KiB are valid UTF-8, else Big5 or GBK,\n"
    "                      whichever gives ordinary Chinese text, GBK when unsure), gbk\n"
    "                      (gb2312, gb18030, cp936), big5 (cp950, big5-hkscs), utf-8,\n"
    "                      utf-16le, utf-16be, or utf-16 (by its byte-order mark,\n"
    "                      little-endian without one); in any letter case\n"
    "  --chapter-regex RE  a line is a chapter heading when RE matches somewhere in it (the\n"
    "                      whole line), instead of the automatic choice. RE is a regular\n"
    "                      expression matched without backtracking: characters, . [...]\n"
    "                      [^...] \\d \\s \\w \\D \\S \\W \\b \\B \\uXXXX, ^ and $ (the line's\n"
    "                      start and end), ( ) (?: ) | * + ? {m} {m,} {m,n} (at most 1000);\n"
    "                      no back references or lookaround. \\d and \\w take full-width\n"
    "                      digits and letters, \\w Chinese characters, \\s U+3000\n"
    "  --toc FILE          by chapter, one SOURCE: its chapters are the lines OFFSET<TAB>TITLE\n"
    "                      of FILE (what --list-chapters writes, edited by hand: lines\n"
    "                      deleted, titles changed); each OFFSET must begin a line of\n"
    "                      SOURCE, each after the one before\n"
    "  --list-chapters     write nothing: list each SOURCE's chapters as a preview of\n"
    "                      --by chapter, a line \"== SOURCE\" and then one line per chapter:\n"
    "                      the byte offset where its piece would begin, a tab, its title\n"
    "  --out FOLDER        output folder text; a folder that does not exist is refused\n"
    "  --mkdir             make the output folder (and the folders above it) if missing\n"
    "  --progress          show progress on standard error even when it is not a\n"
    "                      terminal (on a terminal it is shown anyway)\n"
    "  --help              show this help\n"
    "  --version           show the version\n"
    "\n"
    "Ctrl+C stops at the next piece: the pieces written are whole and kept, the one being\n"
    "written is removed, and the report says what was done.\n"
    "\n"
    "Exit status: 0 all split (or every source has chapters), 1 some sources not split\n"
    "completely (or without chapters), 2 refused or usage error, 130 stopped by Ctrl+C.\n";

namespace {

// Builds the result that every refusal returns: only action and error are set, and the settings
// stay at their defaults.
CliArgs usage_error(std::string why) {
  CliArgs result;
  result.action = CliArgs::usage_error;
  result.error = std::move(why);
  return result;
}

// `arg` is the option `name`, alone or as name=value.
bool is_option(const std::string& arg, const std::string& name) {
  // The '=' keeps one name from matching a longer one: for "--by", "--by=chapter" matches but
  // "--bytes" does not.
  return arg == name || arg.compare(0, name.size() + 1, name + "=") == 0;
}

// Takes the value of --name=value or of --name followed by a value; false when it is missing.
bool take_value(const std::vector<std::string>& args, std::size_t& i, const std::string& name,
                std::string* value) {
  const std::string& arg = args[i];
  // is_option has already matched, so a longer word can only be name=value. The value starts one
  // past the '=', and "--size=" gives an empty value.
  if (arg.size() > name.size()) {
    *value = arg.substr(name.size() + 1);
    return true;
  }
  // A next word that starts with "--" is taken as the next option, not as this one's value. A
  // single-dash word such as "-x" is taken as the value.
  if (i + 1 >= args.size() || args[i + 1].compare(0, 2, "--") == 0) return false;
  *value = args[++i];
  return true;
}

// A cut mode by the name its row gives it.
bool mode_named(const std::string& text, SplitMode* mode) {
  // The text must equal a row's name exactly, letter case included. The first equal row wins.
  for (const CutMode& row : kCutModes) {
    if (text == row.name) {
      *mode = row.mode;
      return true;
    }
  }
  return false;
}

std::string mode_names() {
  std::string names;
  for (std::size_t i = 0; i < std::size(kCutModes); ++i) {
    // Joins the row names for the --by message: rows named a, b and c give "a, b or c", two rows
    // give "a or b", and one row gives just "a".
    names += (i == 0 ? "" : i + 1 == std::size(kCutModes) ? " or " : ", ");
    names += kCutModes[i].name;
  }
  return names;
}

// One of `names`, as the value of an option; false for any other.
template <typename Value, std::size_t N>
bool one_of(const std::string& text, const std::pair<const char*, Value> (&names)[N],
            Value* value) {
  for (const auto& [name, meaning] : names) {
    if (text == name) {
      *value = meaning;
      return true;
    }
  }
  return false;
}

// The values --names takes, each with the naming it sets.
const std::pair<const char*, PieceNaming> kNamings[] = {{"number", PieceNaming::by_number},
                                                        {"title", PieceNaming::by_title}};

// A valued option is recognized only by its name here, so a new one needs a row here and a branch
// in apply.
const char* const kValuedOptions[] = {"--size", "--out",   "--chapters",      "--encoding",
                                      "--by",   "--names", "--chapter-regex", "--toc"};

// Applies the value of one of kValuedOptions; an error when the value makes no sense.
std::optional<std::string> apply(const std::string& option, const std::string& value,
                                 CliArgs* result) {
  ConsoleSettings& settings = result->settings;
  // --size, --out, --chapters, --chapter-regex and --toc keep their text unchecked here; only
  // --encoding, --by and --names can be refused. Given twice, an option keeps its last value.
  if (option == "--size") {
    settings.size_text = value;
  } else if (option == "--out") {
    settings.output_folder = value;
  } else if (option == "--chapters") {
    settings.chapters_text = value;
  } else if (option == "--chapter-regex") {
    result->chapter_regex = value;
  } else if (option == "--toc") {
    result->toc = value;
  } else if (option == "--encoding") {
    if (!encoding_choice_named(value, &result->encoding)) return "unknown encoding " + value;
  } else if (option == "--by") {
    if (!mode_named(value, &settings.mode)) return "--by takes " + mode_names() + ", not " + value;
  } else if (option == "--names") {
    if (!one_of(value, kNamings, &settings.naming)) {
      return "--names takes number or title, not " + value;
    }
  }
  return std::nullopt;
}

}  // namespace

CliArgs parse_cli_args(const std::vector<std::string>& args) {
  CliArgs result;
  // These flags record that an option was given at all, which the settings cannot show: "--out="
  // leaves the folder empty, and "--chapters 1" equals the default.
  bool has_output_folder = false;
  bool chapters_given = false;
  bool listing = false;
  bool only_sources = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A word is a source when it follows "--", is empty, does not start with a dash, or is a lone
    // "-".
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
    } else if (arg == "--list-chapters") {
      listing = true;
    } else if (arg == "--mkdir") {
      result.settings.make_folder = true;
    } else if (arg == "--progress") {
      result.progress = true;
    } else {
      const char* option = nullptr;
      // The names are such that a word matches at most one of them, so keeping the last match is
      // the same as keeping the only one.
      for (const char* name : kValuedOptions) {
        if (is_option(arg, name)) option = name;
      }
      if (option == nullptr) return usage_error("unknown option " + arg);
      std::string value;
      // take_value may move i onto the value word, so the loop resumes after it.
      if (!take_value(args, i, option, &value))
        return usage_error(std::string(option) + " needs a value");
      if (std::optional<std::string> error = apply(option, value, &result))
        return usage_error(*error);
      if (std::string(option) == "--out") has_output_folder = true;
      if (std::string(option) == "--chapters") chapters_given = true;
    }
  }
  // Listing returns before the --out requirement and the chapter-option checks, so --list-chapters
  // needs no --out and accepts --chapter-regex.
  if (listing) {
    if (result.settings.sources.empty()) return usage_error("--list-chapters needs a SOURCE");
    result.action = CliArgs::list_chapters;
    return result;
  }
  if (!has_output_folder) return usage_error("--out FOLDER is required");
  // The chapter options mean nothing by size: each is refused alike.
  if (result.settings.mode != SplitMode::by_chapter) {
    if (result.settings.naming == PieceNaming::by_title) {
      return usage_error("--names title needs --by chapter");
    }
    if (chapters_given) return usage_error("--chapters needs --by chapter");
    if (result.chapter_regex) {
      return usage_error("--chapter-regex needs --by chapter or --list-chapters");
    }
    if (result.toc) return usage_error("--toc needs --by chapter");
  }
  // Only a --toc that passed the mode check gets here, so the split is by chapter, and its offsets
  // belong to a single source.
  if (result.toc) {
    if (result.chapter_regex) return usage_error("--toc and --chapter-regex exclude each other");
    if (result.settings.sources.size() != 1) return usage_error("--toc needs exactly one SOURCE");
  }
  // CliArgs starts as usage_error, so only a command line that passed every check gets the split
  // action.
  result.action = CliArgs::split;
  return result;
}
