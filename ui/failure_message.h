// What the user is told when a command stops because of an exception: no exception leaves a
// window procedure, a dialog hook or a COM method; the place that catches it shows this.
#pragma once

// The message for the exception being handled: running out of memory, or any other failure.
// Call it only inside a catch block. Never throws.
const char* failure_message_text() noexcept;

// Shows that message in a task-modal box with the split run's caption. For the places that
// have no window of their own to give the activation back to.
void show_failure_message() noexcept;
