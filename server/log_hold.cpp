#include "server/log_hold.h"

#include "base/log_sink.h"
#include "platform/thread.h"

namespace {
// A plain pointer per thread: nothing to destroy when a thread ends.
thr::ThreadSlot g_hold;
}  // namespace

LogHold::LogHold(LogSink& sink) noexcept
    : sink_(sink), outer_(g_hold.Get() == nullptr && g_hold.Set(this)) {
  try {
    if (outer_) entries.Reserve(kUsualBytes);
  } catch (...) {
    // It grows when it must.
  }
}

LogHold::~LogHold() {
  if (!outer_) return;
  try {
    sink_.Flush();
  } catch (...) {
    // Out of memory for the append: the lines are lost, the thread goes on.
  }
  g_hold.Set(nullptr);
}

LogHold* LogHold::Current() noexcept {
  return static_cast<LogHold*>(g_hold.Get());
}
