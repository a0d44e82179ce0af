#include "split/fault_report.h"

#include "split/messages.h"
#include "split/piece_name.h"

namespace {

std::string reason_of(const SourceFault& fault, const ReportStyle& style) {
  const std::string piece =
      style.file_names_only ? file_name_of(fault.piece_path) : fault.piece_path;
  switch (fault.kind) {
    case SourceFault::cannot_open:
      return message::kCannotOpen;
    case SourceFault::read_failed:
      return message::kReadFailed;
    case SourceFault::cannot_write:
      return message::kCannotWrite + piece;
    case SourceFault::would_overwrite_source:
      return message::kWouldOverwriteSource + piece;
    case SourceFault::none:
      break;
  }
  return std::string();
}

}  // namespace

std::vector<std::string> fault_report(const std::vector<FailedSource>& failed,
                                      const ReportStyle& style) {
  std::vector<std::string> lines;
  lines.push_back(message::kFinishedWithFaultsBefore + std::to_string(failed.size()) +
                  message::kFinishedWithFaultsAfter);
  for (std::size_t i = 0; i < failed.size() && i < style.most_listed; ++i) {
    const std::string& source = failed[i].source_path;
    lines.push_back((style.file_names_only ? file_name_of(source) : source) +
                    message::kReasonSeparator + reason_of(failed[i].fault, style));
  }
  if (failed.size() > style.most_listed) {
    lines.push_back(message::kMoreFaultsBefore + std::to_string(failed.size() - style.most_listed) +
                    message::kMoreFaultsAfter);
  }
  return lines;
}
