// quorvane-split: the splitter without the window.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "cli/cli_args.h"
#include "cli/console_host.h"
#include "cli/heading_pattern.h"
#include "cli/progress_line.h"
#include "cli/stop_signal.h"
#include "cli/toc_file.h"
#include "quorvane/version.h"
#include "split/chapter_preview.h"
#include "split/fault_report.h"
#include "split/split_run.h"
#include "split/text/host_text.h"

namespace {

bool stream_is_terminal(std::FILE* stream) {
#ifdef _WIN32
  return _isatty(_fileno(stream)) != 0;
#else
  return isatty(fileno(stream)) != 0;
#endif
}

void write_line(std::FILE* out, const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), out);
  std::fputc('\n', out);
}

// --list-chapters: each source's chapters, as the split by chapter would find them.
int list_chapters(const CliArgs& cli, const HeadingPattern* custom) {
  PreviewOptions options;
  options.encoding = cli.encoding;
  options.custom_headings = custom;
  int status = 0;
  for (const std::string& source : cli.settings.sources) {
    const ChapterPreview found = preview_chapters(source, options);
    write_line(stdout, "== " + source);
    // Which rule found them, on a line a list read back with --toc passes over.
    const std::u32string rule = rule_and_count(found.list, custom != nullptr);
    if (!rule.empty()) write_line(stdout, "# " + to_host_text(rule));
    for (const Chapter& chapter : found.list.chapters) {
      write_line(stdout, std::to_string(chapter.offset) + "\t" + to_host_text(chapter.title));
    }
    // Each source's lines and its error in the order they were made, also when both streams
    // go to one place.
    std::fflush(stdout);
    if (found.fault.kind != SourceFault::none) {
      status = 1;
      write_line(stderr, "quorvane-split: " +
                             fault_line(FailedSource{source, found.fault}, ConsoleHost::style()));
      std::fflush(stderr);
    }
  }
  return status;
}

// --toc: the listed chapters, checked against the source as the split will read it. False,
// and `error` says which entry and why, when they do not fit.
bool read_given_chapters(const CliArgs& cli, SourceChoices* choices, std::string* error) {
  std::vector<TocEntry> entries;
  if (!read_toc_file(*cli.toc, &entries, error)) return false;
  std::vector<uint64_t> starts;
  for (const TocEntry& entry : entries) starts.push_back(entry.chapter.offset);
  const std::string& source = cli.settings.sources.front();
  const StartsCheck check = check_chapter_starts(source, cli.encoding, starts);
  if (check.problem == StartsCheck::cannot_read) {
    *error = fault_line(FailedSource{source, check.fault}, ReportStyle{});
    return false;
  }
  if (check.problem != StartsCheck::fits) {
    const TocEntry& entry = entries[check.entry];
    const char* why = check.problem == StartsCheck::not_increasing
                          ? "does not come after the one before"
                      : check.problem == StartsCheck::beyond_end ? "is beyond the end of "
                                                                 : "does not begin a line of ";
    *error = *cli.toc + ", line " + std::to_string(entry.line) + ": offset " +
             std::to_string(entry.chapter.offset) + " " + why +
             (check.problem == StartsCheck::not_increasing ? "" : source);
    return false;
  }
  std::vector<Chapter> chapters;
  for (TocEntry& entry : entries) chapters.push_back(std::move(entry.chapter));
  choices->given_chapters = std::move(chapters);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef SIGXFSZ
  // A limit on the size of the files it may write is then a write error like a full disk,
  // reported with the rest, instead of ending the program in the middle of a piece.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  const std::vector<std::string> args(argv + 1, argv + argc);
  CliArgs cli = parse_cli_args(args);
  std::optional<HeadingPattern> custom;
  if (cli.chapter_regex) {
    std::string why;
    custom = heading_pattern_of(*cli.chapter_regex, &why);
    if (!custom) {
      std::fprintf(stderr, "quorvane-split: --chapter-regex: %s\n", why.c_str());
      return 2;
    }
  }
  switch (cli.action) {
    case CliArgs::help:
      std::fputs(kUsageText, stdout);
      return 0;
    case CliArgs::version:
      std::fputs("quorvane-split " QUORVANE_VERSION "\n", stdout);
      return 0;
    case CliArgs::usage_error:
      std::fprintf(stderr, "quorvane-split: %s\n%s", cli.error.c_str(), kUsageText);
      return 2;
    case CliArgs::list_chapters:
      return list_chapters(cli, custom ? &*custom : nullptr);
    case CliArgs::split:
      break;
  }
  SourceChoices given;
  if (cli.toc) {
    std::string why;
    if (!read_given_chapters(cli, &given, &why)) {
      std::fprintf(stderr, "quorvane-split: --toc: %s\n", why.c_str());
      return 2;
    }
  }
  RunOptions options;
  options.encoding = cli.encoding;
  options.custom_headings = custom ? &*custom : nullptr;
  ConsoleHost host(std::move(cli.settings), stdout);
  host.set_first_source_choices(std::move(given));
  const std::atomic<bool>& stop = catch_stop_signal();
  const bool terminal = stream_is_terminal(stderr);
  ProgressLine progress(stderr, terminal);
  host.set_progress_line(&progress);
  const RunOutcome outcome =
      run_split(host, options, cli.progress || terminal ? &progress : nullptr, &stop);
  progress.finish();
  switch (outcome) {
    case RunOutcome::completed:
      return 0;
    case RunOutcome::completed_with_faults:
      return 1;
    case RunOutcome::stopped:
      return 130;  // as a shell reports a program ended by Ctrl+C
    case RunOutcome::refused:
      break;
  }
  return 2;
}
