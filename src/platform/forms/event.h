#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace forms {

// A VB event: handlers run synchronously, in the order they were added, inside the call that
// raises the event. A handler may raise further events (re-entrancy is allowed); handlers added
// while the event runs take part from the next raise on. Arguments passed by reference (Cancel,
// KeyAscii) can be changed by the handlers, as VB's ByRef event arguments can.
template <class... A>
class Event {
 public:
  using Handler = std::function<void(A...)>;
  Event& operator+=(Handler h) {
    handlers_.push_back(std::move(h));
    return *this;
  }
  void Fire(A... args) const {
    const auto copy = handlers_;
    for (const auto& h : copy)
      h(args...);
  }
  bool HasHandlers() const { return !handlers_.empty(); }
  void Clear() { handlers_.clear(); }

 private:
  std::vector<Handler> handlers_;
};

}  // namespace forms
