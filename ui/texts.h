// Every text of the window program that the user can see, apart from the window template's
// captions, kept in one table. Sources are UTF-8; the Windows build stores the literals in
// the ANSI code page (936).
#pragma once

enum class UiText {
  message_caption,         // caption of the split run's message boxes
  fatal_caption,           // caption of the fatal error report
  fatal_heading,           // first line of the fatal error report
  fatal_message_label,     // before the message of a fatal error
  template_unreadable,     // the window template could not be read
  window_load_failed,      // the main window or a member could not be created
  window_not_built,        // a member was accessed while the main window was not built
  member_handle_missing,   // a member's window was asked for while it was missing
  open_files_title,        // title of the open-files dialog
  open_files_filter,       // the dialog's filter, written with "|" separators
  source_list_column,      // the title of the source list's only column
  browse_folder_title,     // title of the folder browser
  out_of_memory,           // a command stopped because memory ran out
  unexpected_failure,      // a command stopped because of any other unexpected failure
  files_not_added,         // before why the files named below it were not added
  name_outside_code_page,  // why: the ANSI code page cannot hold a character of the name
  stop_split,              // the start button's first line while a run goes
  stopping_split,          // its first line once the run has been asked to stop
  progress_file_before,    // "37%（第 3/12 个文件）" is built around the percentage, the
  progress_file_after,     // file's number and the number of files with these
  ask_stop_and_exit,       // the close box during a run: stop it and end the program?
};

const char* ui_text(UiText which);
