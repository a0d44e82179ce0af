// The commands the main window's event tables bind to its events.
#pragma once

#include <string>
#include <vector>

class MainWindow;

using Files = std::vector<std::wstring>;

void on_window_created(MainWindow& window, const Files& files);
void on_window_will_be_destroyed(MainWindow& window, const Files& files);
// 开始分割: the split run, on a worker thread; while it goes, 停止分割: asks it to stop.
void start_split_clicked(MainWindow& window, const Files& files);
void add_files_clicked(MainWindow& window, const Files& files);
void clear_list_clicked(MainWindow& window, const Files& files);
// 按长度 or 按章节 checked: the chapter count and the title naming are for chapters only,
// the size for length only; leaving chapters goes back to numbered names.
void split_mode_chosen(MainWindow& window, const Files& files);
// Del on the source list: removes its selected rows.
void delete_key_on_list(MainWindow& window, const Files& files);
void browse_folder_clicked(MainWindow& window, const Files& files);
// The got-file handler of the drop target: adds the dropped files, and the .txt files of the
// dropped folders, as 添加文件 adds the chosen ones.
void files_dropped(MainWindow& window, const Files& files);
