// The report that ends a run in which some sources could not be split completely.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "split/source_fault.h"
#include "split/split_host.h"

struct FailedSource {
  std::string source_path;
  SourceFault fault;
};

// One failed source's line: its path (or file name) and what failed, with the system's
// reason in parentheses.
std::string fault_line(const FailedSource& failed, const ReportStyle& style);

// "分割完毕，但有 N 个文件未能完整分割：", then one line per failed source with its reason,
// as `style` asks; past `style.most_listed` lines, one line says how many more there are.
std::vector<std::string> fault_report(const std::vector<FailedSource>& failed,
                                      const ReportStyle& style);

// The report of a stopped run: "已停止分割", then the sources split completely, those that
// failed and why, the one stopped in the middle with the pieces it kept, and those not
// started; each list as `style` asks. `completed`, `failed`, `not_started` in list order.
std::vector<std::string> stopped_report(const std::vector<std::string>& completed,
                                        const std::vector<FailedSource>& failed,
                                        const std::string& interrupted, uint64_t kept,
                                        const std::vector<std::string>& not_started,
                                        const ReportStyle& style);
