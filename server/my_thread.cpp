#include "server/my_thread.h"

#include <utility>

MyThread::~MyThread() {
  if (thread_ != nullptr && joined_) thr::Release(thread_);
}

bool MyThread::Launch(std::function<void()> routine, std::size_t stackBytes) {
  std::lock_guard<std::mutex> guard(launching_);
  routine_ = std::move(routine);
  thread_ = thr::Start(&MyThread::Entry, this, stackBytes);
  return thread_ != nullptr;
}

thr::Thread* MyThread::Launched() {
  std::lock_guard<std::mutex> guard(launching_);
  return thread_;
}

bool MyThread::Join(int timeoutMs) {
  thr::Thread* thread = Launched();
  if (thread == nullptr || joined_) return true;
  joined_ = thr::Join(thread, timeoutMs);
  return joined_;
}

bool MyThread::TryJoin() {
  thr::Thread* thread = Launched();
  if (thread == nullptr || joined_) return true;
  joined_ = thr::TryJoin(thread);
  return joined_;
}

void MyThread::Entry(void* self) {
  auto* t = static_cast<MyThread*>(self);
  // The routine starts without waiting for Launch to return: whoever joins or releases the
  // thread takes its handle under launching_, so only after Launch has stored it.
  try {
    t->routine_();
  } catch (...) {
  }
  t->done_ = true;
}
