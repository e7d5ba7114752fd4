#pragma once
// Thread seam: threads with a chosen stack size, a join that keeps the calling thread's window
// messages flowing (on Windows a worker may wait in a send-message to that thread), and a
// pointer of each thread's own.

#include <cstddef>

namespace thr {

class Thread;  // opaque

using Routine = void (*)(void* arg);

// Starts a thread running routine(arg); nullptr when the system refuses.
Thread* Start(Routine routine, void* arg, std::size_t stackBytes);
// Waits for the thread's end; while waiting, messages sent to the calling thread are handled.
// Returns false when the time ran out (the thread is then still running and not released).
bool Join(Thread* t, int timeoutMs);
// Joins the thread if it has ended; a look that never waits.
bool TryJoin(Thread* t);
// Releases a thread whose routine has returned (Join returned true).
void Release(Thread* t);

// One pointer per thread, null on every thread until that thread sets it; nothing is cleaned
// up when a thread ends. On Windows it is a slot of the system's thread-local storage: the
// compiler's thread_local there goes through the threads library, which gives every worker a
// record of its own (an event, a duplicate of its handle, a look at its priority), several round
// trips to the window server under Wine for each client.
class ThreadSlot {
 public:
  ThreadSlot();
  ~ThreadSlot();
  ThreadSlot(const ThreadSlot&) = delete;
  ThreadSlot& operator=(const ThreadSlot&) = delete;

  void* Get() const;
  // False when the system has no slot to give: Get then stays null.
  bool Set(void* value);

 private:
  unsigned long index_;
};

}  // namespace thr
