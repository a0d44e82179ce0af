/*
 * Turns the exception being handled into a user message by rethrowing it inside a try, and shows
 * that message in a task-modal box.
 */
#include "ui/failure_message.h"

#include <windows.h>

#include <new>

#include "ui/texts.h"

const char* failure_message_text() noexcept {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return ui_text(UiText::out_of_memory);
  } catch (...) {
    return ui_text(UiText::unexpected_failure);
  }
}

void show_failure_message() noexcept {
  MessageBoxA(nullptr, failure_message_text(), ui_text(UiText::message_caption),
              MB_OK | MB_TASKMODAL);
}
