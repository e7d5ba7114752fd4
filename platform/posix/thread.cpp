/*
 * Threads over pthreads with a heap record per thread. Trampoline runs the routine, then sets
 * finished under the record's mutex and notifies its condition variable. Join waits on that
 * variable for up to the given time and only then calls pthread_join, once per thread; TryJoin
 * does the same without waiting. Release frees the record only, so it belongs after a successful
 * join. ThreadSlot wraps one pthread key.
 */
#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/thread.h"

namespace thr {

class Thread {
 public:
  pthread_t handle{};
  Routine routine = nullptr;
  void* arg = nullptr;
  std::mutex lock;
  std::condition_variable done;
  bool finished = false;
  bool joined = false;
};

namespace {
void* Trampoline(void* p) {
  auto* t = static_cast<Thread*>(p);
  t->routine(t->arg);
  // Setting finished under the lock keeps Join from missing the notification between checking its
  // predicate and waiting.
  std::lock_guard<std::mutex> guard(t->lock);
  t->finished = true;
  t->done.notify_all();
  return nullptr;
}
}  // namespace

Thread* Start(Routine routine, void* arg, std::size_t stackBytes) {
  auto* t = new Thread;
  t->routine = routine;
  t->arg = arg;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  // Sizes below PTHREAD_STACK_MIN are raised to it, since pthread_attr_setstacksize refuses them.
  if (stackBytes < static_cast<std::size_t>(PTHREAD_STACK_MIN)) {
    stackBytes = static_cast<std::size_t>(PTHREAD_STACK_MIN);
  }
  pthread_attr_setstacksize(&attr, stackBytes);
  int r = pthread_create(&t->handle, &attr, &Trampoline, t);
  pthread_attr_destroy(&attr);
  if (r != 0) {
    delete t;
    return nullptr;
  }
  return t;
}

bool Join(Thread* t, int timeoutMs) {
  {
    std::unique_lock<std::mutex> guard(t->lock);
    // With zero or a negative time, wait_for only checks finished once and does not wait.
    if (!t->done.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                          [t] { return t->finished; })) {
      return false;
    }
  }
  // joined prevents a second pthread_join on the same thread.
  if (!t->joined) {
    pthread_join(t->handle, nullptr);
    t->joined = true;
  }
  return true;
}

bool TryJoin(Thread* t) {
  if (!t->joined) {
    {
      std::lock_guard<std::mutex> guard(t->lock);
      if (!t->finished) return false;
    }
    // finished is set before the thread has fully exited, so this can fail briefly, and a later
    // call then succeeds.
    if (pthread_tryjoin_np(t->handle, nullptr) != 0) return false;
    t->joined = true;
  }
  return true;
}

void Release(Thread* t) {
  delete t;
}

namespace {
// All bits set marks a key that pthread_key_create refused; Get then returns null and Set returns
// false.
constexpr unsigned long kNoSlot = static_cast<unsigned long>(-1);

unsigned long NewKey() {
  pthread_key_t key;
  return pthread_key_create(&key, nullptr) == 0 ? static_cast<unsigned long>(key) : kNoSlot;
}
}  // namespace

ThreadSlot::ThreadSlot() : index_(NewKey()) {}

ThreadSlot::~ThreadSlot() {
  if (index_ != kNoSlot) pthread_key_delete(static_cast<pthread_key_t>(index_));
}

void* ThreadSlot::Get() const {
  return index_ != kNoSlot ? pthread_getspecific(static_cast<pthread_key_t>(index_)) : nullptr;
}

bool ThreadSlot::Set(void* value) {
  return index_ != kNoSlot && pthread_setspecific(static_cast<pthread_key_t>(index_), value) == 0;
}

}  // namespace thr
