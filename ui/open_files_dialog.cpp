#include "ui/open_files_dialog.h"

#include <cderr.h>
#include <commdlg.h>

#include <algorithm>

#include "ui/ansi_text.h"
#include "ui/open_files_text.h"
#include "ui/texts.h"

namespace {

constexpr DWORD kFirstBufferSize = 61440;

// The buffers the dialog has been given to write the selection into. The dialog takes the
// buffer from its OPENFILENAME when it writes, so the hook can hand it a larger one while
// the user selects; every buffer is kept until the dialog has returned, in case it still
// holds an earlier one.
struct SelectionBuffers {
  std::vector<std::vector<wchar_t>> blocks;

  wchar_t* add(std::size_t size) {
    blocks.emplace_back(size, L'\0');
    return blocks.back().data();
  }
};

// Gives the dialog room for the selection whenever it changes: the folder and the file-name
// box's text, which holds the names quoted and so is never shorter than they are with their
// NULs. Room for twice that spares a new buffer at every change of a growing selection.
UINT_PTR CALLBACK make_room_for_selection(HWND hook_dialog, UINT message, WPARAM, LPARAM lparam) {
  if (message != WM_NOTIFY) return 0;
  const auto* notice = reinterpret_cast<const OFNOTIFYW*>(lparam);
  if (notice->hdr.code != CDN_SELCHANGE || !notice->lpOFN) return 0;
  OPENFILENAMEW& dialog = *notice->lpOFN;
  HWND explorer = GetParent(hook_dialog);
  const LRESULT folder = SendMessageW(explorer, CDM_GETFOLDERPATH, 0, 0);
  const LRESULT names = SendMessageW(explorer, CDM_GETSPEC, 0, 0);
  if (folder < 0 || names < 0) return 0;
  const std::size_t needed = static_cast<std::size_t>(folder) + static_cast<std::size_t>(names) + 2;
  if (needed <= dialog.nMaxFile || needed > MAXDWORD / 2) return 0;
  // No exception may leave the hook: without the larger buffer the selection comes back
  // incomplete, and the dialog is shown again.
  try {
    auto* buffers = reinterpret_cast<SelectionBuffers*>(dialog.lCustData);
    dialog.lpstrFile = buffers->add(2 * needed);
    dialog.nMaxFile = static_cast<DWORD>(2 * needed);
  } catch (...) {
  }
  return 0;
}

}  // namespace

std::vector<std::wstring> choose_source_files(HWND owner) {
  const std::wstring filter =
      wide_from_ansi(dialog_filter_from(ui_text(UiText::open_files_filter)));
  const std::wstring title = wide_from_ansi(ui_text(UiText::open_files_title));
  for (DWORD size = kFirstBufferSize;;) {
    SelectionBuffers buffers;
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 0;
    dialog.lpstrFile = buffers.add(size);
    dialog.nMaxFile = size;
    dialog.lpstrTitle = title.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST |
                   OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_ENABLEHOOK;
    dialog.lpfnHook = make_room_for_selection;
    dialog.lCustData = reinterpret_cast<LPARAM>(&buffers);
    DWORD needed = 0;
    if (GetOpenFileNameW(&dialog)) {
      if (selection_is_complete(dialog.lpstrFile, dialog.nMaxFile)) {
        return paths_from_selection(dialog.lpstrFile, dialog.nMaxFile);
      }
    } else if (CommDlgExtendedError() == FNERR_BUFFERTOOSMALL) {
      // The size needed, in characters, in the buffer's first character: cut to 16 bits when
      // larger.
      needed = static_cast<WORD>(dialog.lpstrFile[0]);
    } else {
      return {};  // Cancel, or the dialog could not be shown
    }
    // The selection did not fit (names typed into the box are not seen while they are
    // typed): ask again with room for it.
    if (dialog.nMaxFile > MAXDWORD / 4) return {};
    size = std::max<DWORD>(2 * dialog.nMaxFile, needed + 2);
  }
}
