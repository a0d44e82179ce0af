/*
 * Builds the text lines that report failed sources at the end of a run. fault_line joins a
 * source's path, what failed and, in parentheses, why. fault_report and stopped_report put
 * headings with counts above lists that list_lines cuts short at style.most_listed. Each path is
 * shown whole or as its file name alone, as style.file_names_only says.
 */
#include "split/fault_report.h"

#include "split/files/reasons.h"
#include "split/files/system_reason.h"
#include "split/messages.h"
#include "split/piece_name.h"

namespace {

// Only the faults about writing a piece name the piece; the none kind gives an empty string.
std::string what_failed(const SourceFault& fault, const std::string& piece) {
  switch (fault.kind) {
    case SourceFault::cannot_open:
      return message::kCannotOpen;
    case SourceFault::read_failed:
      return message::kReadFailed;
    case SourceFault::cannot_write:
      return message::kCannotWrite + piece;
    case SourceFault::would_overwrite_source:
      return message::kWouldOverwriteSource + piece;
    case SourceFault::would_overwrite_own_piece:
      return message::kWouldOverwriteOwnPiece + piece;
    case SourceFault::no_chapters:
      return message::kNoChapters;
    case SourceFault::out_of_memory:
      return message::kOutOfMemory;
    case SourceFault::program_fault:
      return message::kProgramFault;
    case SourceFault::stopped:
      return message::kStopped;
    case SourceFault::none:
      break;
  }
  return std::string();
}

// Why, in parentheses: what the system said; a read that found the source shorter than it
// was has no system error but a reason all the same.
std::string why(const SourceFault& fault, const ReportStyle& style) {
  // A source with no chapters has no system error; when fault.almost_utf8 is set and the style
  // gives a hint, that hint becomes the reason instead.
  if (fault.kind == SourceFault::no_chapters && fault.almost_utf8 && style.utf8_hint != nullptr) {
    return message::kReasonOpen + std::string(style.utf8_hint) + message::kReasonClose;
  }
  std::string reason = system_reason(fault.error, fault.kind == SourceFault::cannot_open);
  // A read that failed without a system error is still given a reason, that the source changed
  // under the read.
  if (reason.empty() && fault.kind == SourceFault::read_failed) reason = reason::kSourceChanged;
  // With no reason at all, no empty parentheses are added.
  if (reason.empty()) return reason;
  return message::kReasonOpen + reason + message::kReasonClose;
}

}  // namespace

std::string fault_line(const FailedSource& failed, const ReportStyle& style) {
  // The piece path is shortened the same way as the source path, so both follow one style.
  const std::string& source = failed.source_path;
  const std::string& piece = failed.fault.piece_path;
  return (style.file_names_only ? file_name_of(source) : source) + message::kReasonSeparator +
         what_failed(failed.fault, style.file_names_only ? file_name_of(piece) : piece) +
         why(failed.fault, style);
}

namespace {

// One line a source, as many as the style lists, then how many more there are.
template <typename Source, typename Line>
void list_lines(const std::vector<Source>& sources, const ReportStyle& style, Line line,
                std::vector<std::string>* lines) {
  // With 7 sources and most_listed 5, five lines are listed and one more line says 2; with
  // most_listed 0 only that count line is added.
  for (std::size_t i = 0; i < sources.size() && i < style.most_listed; ++i) {
    lines->push_back(line(sources[i]));
  }
  if (sources.size() > style.most_listed) {
    lines->push_back(message::kMoreFaultsBefore +
                     std::to_string(sources.size() - style.most_listed) +
                     message::kMoreFaultsAfter);
  }
}

}  // namespace

std::vector<std::string> fault_report(const std::vector<FailedSource>& failed,
                                      const ReportStyle& style) {
  std::vector<std::string> lines;
  // The heading always comes first, even when it counts 0 failed sources.
  lines.push_back(message::kFinishedWithFaultsBefore + std::to_string(failed.size()) +
                  message::kFinishedWithFaultsAfter);
  list_lines(
      failed, style, [&](const FailedSource& f) { return fault_line(f, style); }, &lines);
  return lines;
}

std::vector<std::string> stopped_report(const std::vector<std::string>& completed,
                                        const std::vector<FailedSource>& failed,
                                        const std::string& interrupted, uint64_t kept,
                                        const std::vector<std::string>& not_started,
                                        const ReportStyle& style) {
  const auto name = [&](const std::string& path) {
    return style.file_names_only ? file_name_of(path) : path;
  };
  std::vector<std::string> lines{message::kStopped};
  // Each section appears only when its list is not empty, after the heading that is always first.
  if (!completed.empty()) {
    lines.push_back(message::kStoppedCompletedBefore + std::to_string(completed.size()) +
                    message::kFilesAfter);
    list_lines(completed, style, name, &lines);
  }
  if (!failed.empty()) {
    lines.push_back(message::kStoppedFailedBefore + std::to_string(failed.size()) +
                    message::kFilesAfter);
    list_lines(
        failed, style, [&](const FailedSource& f) { return fault_line(f, style); }, &lines);
  }
  // An empty interrupted path means no source was stopped midway; kept counts the pieces it left,
  // and 0 picks the message saying nothing was kept.
  if (!interrupted.empty()) {
    lines.push_back(message::kInterrupted + name(interrupted) +
                    (kept == 0 ? std::string(message::kInterruptedNothingKept)
                               : message::kInterruptedKeptBefore + std::to_string(kept) +
                                     message::kInterruptedKeptAfter));
  }
  if (!not_started.empty()) {
    lines.push_back(message::kNotStartedBefore + std::to_string(not_started.size()) +
                    message::kFilesAfter);
    list_lines(not_started, style, name, &lines);
  }
  return lines;
}
