// ISyncToMainThread: hands work from any thread to the thread that owns the implementing object.
#pragma once

#include <functional>

class ISyncToMainThread {
 public:
  // Callable from any thread. The callable runs later on the owner's thread, in the order of
  // posting, when that thread's message loop gets to it; or it is destroyed without running when
  // it cannot be delivered. Never runs inside this call.
  virtual void Post(std::function<void()> fn) = 0;

 protected:
  // Not deleted through the interface; owners hold the implementing type.
  ~ISyncToMainThread() = default;
};
