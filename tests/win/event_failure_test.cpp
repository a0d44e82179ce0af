// An exception thrown by an event's handler, on the real window built from a template whose
// handlers throw: it stops at the window, the user is told in a message box, and the window
// goes on working.
#include <windows.h>
#include <ole2.h>

#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/win/drag_source.h"
#include "tests/win/drive.h"
#include "tests/win/window_fixture.h"

namespace {

void run_out_of_memory(MainWindow&, const std::vector<std::wstring>&) {
  throw std::bad_alloc();
}
void fail_unexpectedly(MainWindow&, const std::vector<std::wstring>&) {
  throw std::runtime_error("unexpected");
}

constexpr EventBinding kOutOfMemory[] = {{button_clicked, run_out_of_memory}};
constexpr EventBinding kUnexpected[] = {{button_clicked, fail_unexpectedly}};
constexpr EventBinding kDropOutOfMemory[] = {{drop_got_file, run_out_of_memory}};

// The program's template with throwing handlers on 清空列表, ">>" and the drop target.
class EventFailureTest : public WindowTest {
 protected:
  const WindowTemplate& layout() override {
    const WindowTemplate& real = main_window_template();
    records_.assign(real.members, real.members + real.count);
    for (MemberRecord& record : records_) {
      if (record.id == MemberId::clear_button) record.events = kOutOfMemory;
      if (record.id == MemberId::browse_button) record.events = kUnexpected;
      if (record.id == MemberId::drop_target) record.events = kDropOutOfMemory;
    }
    layout_ = {records_.data(), records_.size()};
    return layout_;
  }

  // Runs `raise` on this thread while a second thread reads and closes the message boxes
  // that come up; returns their texts.
  template <typename Raise>
  std::vector<std::string> boxes_while(Raise raise) {
    std::vector<std::string> texts;
    bool done = false;
    std::thread closer([&] {
      for (;;) {
        HWND box = wait_for_dialog(GetCurrentProcessId(), 200);
        if (box) {
          texts.push_back(message_box_text(box));
          close_message_box(box);
          wait_gone(box);
        } else if (done) {
          return;
        }
      }
    });
    raise();
    done = true;
    closer.join();
    pump();
    return texts;
  }

  std::vector<MemberRecord> records_;
  WindowTemplate layout_ = {};
};

TEST_F(EventFailureTest, AThrowingHandlerIsReportedAndTheWindowGoesOn) {
  const struct {
    MemberId button;
    const char* message;
  } cases[] = {
      {MemberId::clear_button, "内存不足，操作未能完成。"},
      {MemberId::browse_button, "发生意外错误，操作未能完成。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(boxes_while([&] { SendMessageA(member(c.button), BM_CLICK, 0, 0); }),
              (std::vector<std::string>{c.message}));
    EXPECT_TRUE(window_->exists());
    EXPECT_TRUE(IsWindowEnabled(main()));
  }
  // A drop whose got-file handler throws: Drop answers as ever, after the message.
  OfferedData* data = OfferedData::create(CF_HDROP, drop_files_block({"C:\\a.txt"}));
  IDropTarget* target = window_->drop_target_of(MemberId::drop_target);
  HRESULT dropped = S_OK;
  EXPECT_EQ(boxes_while([&] {
              DWORD effect = DROPEFFECT_COPY;
              target->DragEnter(data, MK_LBUTTON, {100, 100}, &effect);
              effect = DROPEFFECT_COPY;
              dropped = target->Drop(data, 0, {100, 100}, &effect);
            }),
            (std::vector<std::string>{"内存不足，操作未能完成。"}));
  EXPECT_EQ(dropped, E_FAIL);
  data->Release();
  // The window still takes keys: Tab moves the focus on.
  SetFocus(member(MemberId::source_list));
  PostMessageA(member(MemberId::source_list), WM_KEYDOWN, VK_TAB, 1);
  pump();
  EXPECT_EQ(GetFocus(), member(MemberId::add_files_button));
}

}  // namespace
