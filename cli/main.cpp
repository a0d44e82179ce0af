// quorvane-split: the splitter without the window.
#include <csignal>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_args.h"
#include "cli/console_host.h"
#include "cli/heading_pattern.h"
#include "quorvane/version.h"
#include "split/fault_report.h"
#include "split/split_file.h"
#include "split/split_run.h"
#include "split/text/host_text.h"

namespace {

void write_line(std::FILE* out, const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), out);
  std::fputc('\n', out);
}

// --list-chapters: each source's chapters, as the split by chapter would find them.
int list_chapters(const CliArgs& cli, const HeadingPattern* custom) {
  constexpr std::size_t kBufferSize = 1 << 20;
  const std::unique_ptr<char[]> buffer(new (std::nothrow) char[kBufferSize]);
  SplitPlan plan;
  plan.mode = SplitMode::by_chapter;
  plan.encoding = cli.encoding;
  plan.custom_headings = custom;
  plan.buffer = buffer.get();
  plan.buffer_size = kBufferSize;
  int status = 0;
  for (const std::string& source : cli.settings.sources) {
    const SourceChapters found = chapters_of_source(source, plan);
    write_line(stdout, "== " + source);
    for (const Chapter& chapter : found.list.chapters) {
      write_line(stdout, std::to_string(chapter.offset) + "\t" + to_host_text(chapter.title));
    }
    if (found.fault.kind != SourceFault::none) {
      status = 1;
      write_line(stderr,
                 "quorvane-split: " + fault_line(FailedSource{source, found.fault}, ReportStyle{}));
    }
  }
  std::fflush(stdout);
  return status;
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
  RunOptions options;
  options.encoding = cli.encoding;
  options.custom_headings = custom ? &*custom : nullptr;
  ConsoleHost host(std::move(cli.settings), stdout);
  switch (run_split(host, options)) {
    case RunOutcome::completed:
      return 0;
    case RunOutcome::completed_with_faults:
      return 1;
    case RunOutcome::refused:
      break;
  }
  return 2;
}
