#include "ui/commands.h"

#include <optional>
#include <utility>

#include "split/split_run.h"
#include "ui/main_window.h"
#include "ui/new_sources.h"
#include "ui/open_files_dialog.h"
#include "ui/output_folder.h"
#include "ui/source_list.h"
#include "ui/texts.h"
#include "ui/window_host.h"

namespace {

// Appends the files that `paths` stand for and are not listed yet; names the code page cannot
// hold are told in one message, after the others have been added.
void add_sources(MainWindow& window, const Files& paths) {
  HWND list = window.window_handle_of(MemberId::source_list);
  const NewSources sources = new_sources(source_list::rows(list), files_of(paths));
  for (const std::string& row : sources.rows) source_list::append_path(list, row);
  if (!sources.unusable.empty()) {
    window.show_message_box(unusable_names_message(sources.unusable, kMostFilesListed));
  }
}

}  // namespace

// The output folder is filled before the list takes drops. A failed registration leaves the
// list without drops and the window working otherwise.
void on_window_created(MainWindow& window, const Files&) {
  window.write_member_text(MemberId::output_folder_field, desktop_folder_text());
  if (DropTarget* target = window.drop_target_of(MemberId::drop_target)) {
    target->bind(window.window_handle_of(MemberId::source_list));
  }
}

// Runs while the list view still exists, so that its registration can be revoked.
void on_window_will_be_destroyed(MainWindow& window, const Files&) {
  if (DropTarget* target = window.drop_target_of(MemberId::drop_target)) target->unbind();
}

// The plan is read here, on the window thread, which shows its refusals and asks about a
// missing output folder; the sources are split on the run's worker, and the report comes
// when it has ended, as the run of the command line tells it. While the run goes, the same
// button stops it.
void start_split_clicked(MainWindow& window, const Files&) {
  if (window.run_going()) {
    window.stop_run();
    return;
  }
  WindowHost host(window);
  std::optional<RunPlan> plan = read_run_plan(host, RunOptions{});
  if (!plan) return;
  window.start_run(std::move(*plan), MemberId::start_button, [&window](const RunResult& result) {
    WindowHost host(window);
    host.show_message(run_report(result, host.report_style()));
  });
}

void add_files_clicked(MainWindow& window, const Files&) {
  add_sources(window, choose_source_files(window.handle()));
}

void clear_list_clicked(MainWindow& window, const Files&) {
  source_list::clear(window.window_handle_of(MemberId::source_list));
}

void split_mode_chosen(MainWindow& window, const Files&) {
  const bool by_chapter = window.member_checked(MemberId::by_chapter_radio);
  window.set_member_enabled(MemberId::chapters_field, by_chapter);
  window.set_member_enabled(MemberId::title_names_radio, by_chapter);
  window.set_member_enabled(MemberId::size_field, !by_chapter);
  if (!by_chapter && window.member_checked(MemberId::title_names_radio)) {
    window.set_member_checked(MemberId::title_names_radio, false);
    window.set_member_checked(MemberId::number_names_radio, true);
  }
}

void delete_key_on_list(MainWindow& window, const Files&) {
  source_list::remove_selected(window.window_handle_of(MemberId::source_list));
}

void browse_folder_clicked(MainWindow& window, const Files&) {
  window.write_member_text(MemberId::output_folder_field,
                           browse_for_folder(ui_text(UiText::browse_folder_title)));
}

void files_dropped(MainWindow& window, const Files& files) {
  add_sources(window, files);
}
