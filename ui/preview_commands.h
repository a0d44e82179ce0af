// The commands that open the chapter preview: 预览章节…, a double-click on a row of the source
// list, and the row's menu.
#pragma once

#include <string>
#include <vector>

class MainWindow;

// 预览章节…: the preview of the selected row's source, else the first row's; with no rows,
// the refusal the run gives (未添加需分割文件).
void preview_clicked(MainWindow& window, const std::vector<std::wstring>& files);
// The preview of the row double-clicked, which the double-click has selected.
void source_row_double_clicked(MainWindow& window, const std::vector<std::wstring>& files);
// The selected row's menu: 预览章节… and 移除 (as Del). Nothing without a selected row.
void source_list_menu_asked(MainWindow& window, const std::vector<std::wstring>& files);
