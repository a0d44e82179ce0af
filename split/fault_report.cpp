#include "split/fault_report.h"

#include "split/files/reasons.h"
#include "split/files/system_reason.h"
#include "split/messages.h"
#include "split/piece_name.h"

namespace {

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
    case SourceFault::none:
      break;
  }
  return std::string();
}

// Why, in parentheses: what the system said; a read that found the source shorter than it
// was has no system error but a reason all the same.
std::string why(const SourceFault& fault) {
  std::string reason = system_reason(fault.error, fault.kind == SourceFault::cannot_open);
  if (reason.empty() && fault.kind == SourceFault::read_failed) reason = reason::kSourceChanged;
  if (reason.empty()) return reason;
  return message::kReasonOpen + reason + message::kReasonClose;
}

}  // namespace

std::string fault_line(const FailedSource& failed, const ReportStyle& style) {
  const std::string& source = failed.source_path;
  const std::string& piece = failed.fault.piece_path;
  return (style.file_names_only ? file_name_of(source) : source) + message::kReasonSeparator +
         what_failed(failed.fault, style.file_names_only ? file_name_of(piece) : piece) +
         why(failed.fault);
}

std::vector<std::string> fault_report(const std::vector<FailedSource>& failed,
                                      const ReportStyle& style) {
  std::vector<std::string> lines;
  lines.push_back(message::kFinishedWithFaultsBefore + std::to_string(failed.size()) +
                  message::kFinishedWithFaultsAfter);
  for (std::size_t i = 0; i < failed.size() && i < style.most_listed; ++i) {
    lines.push_back(fault_line(failed[i], style));
  }
  if (failed.size() > style.most_listed) {
    lines.push_back(message::kMoreFaultsBefore + std::to_string(failed.size() - style.most_listed) +
                    message::kMoreFaultsAfter);
  }
  return lines;
}
