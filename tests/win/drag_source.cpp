/*
 * Builds file-drop payloads and performs a drop from this process. drop_files_block and
 * wide_drop_files_block lay out a DROPFILES header followed by a list of names that ends with an
 * empty name, and with_names_offset rewrites where that header says the names begin. OfferedData
 * gives OLE such bytes as a single clipboard format in an HGLOBAL. drag_and_drop moves the cursor
 * to the target, sets Ctrl and Shift in the thread's key state and runs DoDragDrop with a source
 * on its stack. That source drops after three feedbacks in a row at the target point, and cancels
 * on Escape or after ten seconds.
 */
#include "tests/win/drag_source.h"

#include <shlobj.h>

#include <cstring>

#include "ui/ansi_text.h"

namespace {

// Drops after the target side has shown its effect a few times with the cursor at `where`:
// by then OLE has called DragEnter and DragOver on whatever lies there. Wine may move the
// cursor back to where the X pointer was left (its warp of the pointer can be refused when
// this process has no window yet): the cursor is then put back, and the count starts again.
class CountingDropSource final : public IDropSource {
 public:
  explicit CountingDropSource(POINT where) : where_(where) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDropSource)) {
      *object = static_cast<IDropSource*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // Lives on the caller's stack for the length of DoDragDrop.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  // Escape takes priority, then the drop once enough feedbacks are counted, then the time limit.
  // Subtracting unsigned tick counts stays correct even when GetTickCount wraps.
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD) override {
    if (escape) return DRAGDROP_S_CANCEL;
    if (feedbacks >= kFeedbacksBeforeDrop) return DRAGDROP_S_DROP;
    if (GetTickCount() - start > kGiveUpMs) return DRAGDROP_S_CANCEL;
    return S_OK;
  }
  // A feedback counts only while the cursor sits on where_, so the drop needs three consecutive
  // feedbacks there. Default cursors leave OLE to draw its usual drag cursor.
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override {
    POINT now = {};
    GetCursorPos(&now);
    if (now.x != where_.x || now.y != where_.y) {
      SetCursorPos(where_.x, where_.y);
      feedbacks = 0;
      return DRAGDROP_S_USEDEFAULTCURSORS;
    }
    shown = effect;
    ++feedbacks;
    return DRAGDROP_S_USEDEFAULTCURSORS;
  }

  static constexpr int kFeedbacksBeforeDrop = 3;
  static constexpr DWORD kGiveUpMs = 10000;
  DWORD start = GetTickCount();
  DWORD shown = DROPEFFECT_NONE;
  int feedbacks = 0;

 private:
  POINT where_;
};

// Holds Ctrl and Shift as asked in this thread's key state, which DoDragDrop reads, and
// puts the old state back afterwards.
class HeldKeys {
 public:
  // A set high bit (0x80) marks a key as down. Both the generic and the left-hand codes are set so
  // that either one reads the same.
  explicit HeldKeys(DWORD key_state) {
    GetKeyboardState(saved_);
    BYTE state[256];
    std::memcpy(state, saved_, sizeof state);
    auto hold = [&](int key, bool down) { state[key] = down ? 0x80 : 0; };
    const bool control = (key_state & MK_CONTROL) != 0;
    const bool shift = (key_state & MK_SHIFT) != 0;
    hold(VK_CONTROL, control);
    hold(VK_LCONTROL, control);
    hold(VK_SHIFT, shift);
    hold(VK_LSHIFT, shift);
    SetKeyboardState(state);
  }
  ~HeldKeys() { SetKeyboardState(saved_); }
  HeldKeys(const HeldKeys&) = delete;
  HeldKeys& operator=(const HeldKeys&) = delete;

 private:
  BYTE saved_[256];
};

// pFiles equal to the header size means the names start right after the header. fWide tells the
// reader whether they are UTF-16.
std::string with_header(const std::string& list, bool wide) {
  DROPFILES header = {};
  header.pFiles = sizeof header;
  header.fWide = wide ? TRUE : FALSE;
  return std::string(reinterpret_cast<const char*>(&header), sizeof header) + list;
}

}  // namespace

// For {"a", "b"} the narrow list is "a\0b\0\0" after the header. In the wide case each name is
// converted with wide_from_ansi first.
std::string drop_files_block(const std::vector<std::string>& names, bool wide) {
  if (wide) {
    std::vector<std::wstring> wide_names;
    for (const std::string& name : names) wide_names.push_back(wide_from_ansi(name));
    return wide_drop_files_block(wide_names);
  }
  std::string list;
  for (const std::string& name : names) {
    list += name;
    list += '\0';
  }
  list += '\0';
  return with_header(list, false);
}

std::string wide_drop_files_block(const std::vector<std::wstring>& names) {
  std::string list;
  for (const std::wstring& name : names) {
    // Copying size + 1 characters keeps each name's own terminator. The append after the loop adds
    // the empty name that closes the list.
    list.append(reinterpret_cast<const char*>(name.c_str()), (name.size() + 1) * sizeof(WCHAR));
  }
  list.append(sizeof(WCHAR), '\0');
  return with_header(list, true);
}

// A block shorter than a header comes back unchanged. Otherwise only pFiles changes, which lets a
// test point the reader at some other offset.
std::string with_names_offset(std::string block, DWORD offset) {
  DROPFILES header;
  if (block.size() < sizeof header) return block;
  std::memcpy(&header, block.data(), sizeof header);
  header.pFiles = offset;
  std::memcpy(block.data(), &header, sizeof header);
  return block;
}

OfferedData* OfferedData::create(CLIPFORMAT format, const std::string& bytes) {
  return new OfferedData(format, bytes);
}

// Reads the current count by adding one reference and then removing it. The value returned is the
// count as it was before the call.
ULONG OfferedData::references() {
  AddRef();
  return Release();
}

HRESULT STDMETHODCALLTYPE OfferedData::QueryInterface(REFIID id, void** object) {
  if (!object) return E_POINTER;
  if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDataObject)) {
    *object = static_cast<IDataObject*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE OfferedData::AddRef() {
  return static_cast<ULONG>(InterlockedIncrement(&references_));
}

ULONG STDMETHODCALLTYPE OfferedData::Release() {
  const LONG left = InterlockedDecrement(&references_);
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

bool OfferedData::offers(const FORMATETC* format) const {
  return format && format->cfFormat == format_ && (format->tymed & TYMED_HGLOBAL) != 0 &&
         format->dwAspect == DVASPECT_CONTENT;
}

// get_data_calls_ counts every call, rejected ones too. fail_get_data_ makes a request that would
// otherwise match fail. Each success hands over a new copy with no pUnkForRelease, so the receiver
// frees it.
HRESULT STDMETHODCALLTYPE OfferedData::GetData(FORMATETC* format, STGMEDIUM* medium) {
  ++get_data_calls_;
  if (!medium) return E_INVALIDARG;
  if (!offers(format)) return DV_E_FORMATETC;
  if (fail_get_data_) return E_OUTOFMEMORY;
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes_.size());
  if (!memory) return E_OUTOFMEMORY;
  std::memcpy(GlobalLock(memory), bytes_.data(), bytes_.size());
  GlobalUnlock(memory);
  medium->tymed = TYMED_HGLOBAL;
  medium->hGlobal = memory;
  medium->pUnkForRelease = nullptr;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE OfferedData::GetDataHere(FORMATETC*, STGMEDIUM*) {
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE OfferedData::QueryGetData(FORMATETC* format) {
  return offers(format) ? S_OK : DV_E_FORMATETC;
}

HRESULT STDMETHODCALLTYPE OfferedData::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) {
  if (out) out->ptd = nullptr;
  return DATA_S_SAMEFORMATETC;
}

HRESULT STDMETHODCALLTYPE OfferedData::SetData(FORMATETC*, STGMEDIUM*, BOOL) {
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE OfferedData::EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) {
  if (!formats) return E_INVALIDARG;
  *formats = nullptr;
  if (direction != DATADIR_GET) return E_NOTIMPL;
  // An lindex of -1 asks for the whole of the data.
  FORMATETC offered = {format_, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  return SHCreateStdEnumFmtEtc(1, &offered, formats);
}

HRESULT STDMETHODCALLTYPE OfferedData::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) {
  return OLE_E_ADVISENOTSUPPORTED;
}
HRESULT STDMETHODCALLTYPE OfferedData::DUnadvise(DWORD) {
  return OLE_E_ADVISENOTSUPPORTED;
}
HRESULT STDMETHODCALLTYPE OfferedData::EnumDAdvise(IEnumSTATDATA**) {
  return OLE_E_ADVISENOTSUPPORTED;
}

DragOutcome drag_and_drop(IDataObject* data, POINT screen_point, DWORD key_state, DWORD allowed) {
  // Placing the cursor first means the first GiveFeedback already finds it on the target point.
  SetCursorPos(screen_point.x, screen_point.y);
  CountingDropSource source(screen_point);
  DragOutcome outcome;
  {
    HeldKeys keys(key_state);
    outcome.result = DoDragDrop(data, &source, allowed, &outcome.effect);
  }
  outcome.shown = source.shown;
  outcome.feedbacks = source.feedbacks;
  return outcome;
}

POINT centre_of(HWND window) {
  RECT place = {};
  GetWindowRect(window, &place);
  // Integer division rounds odd widths and heights toward zero.
  return POINT{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
}
