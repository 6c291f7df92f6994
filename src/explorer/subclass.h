#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/win/types.h"

namespace zazav {

// The callback interface of a window subclasser's owner.
class iSubclass {
 public:
  virtual ~iSubclass() = default;
  // After the window's previous procedure; `lReturn` holds its answer and may be changed.
  virtual void After(int32_t& lReturn, int32_t hWnd, int32_t uMsg, int32_t wParam,
                     int32_t lParam) = 0;
  // Before the previous procedure; setting `bHandled` makes the window answer `lReturn` at once.
  // The message values may be changed on their way to the previous procedure.
  virtual void Before(bool& bHandled, int32_t& lReturn, int32_t& hWnd, int32_t& uMsg,
                      int32_t& wParam, int32_t& lParam) = 0;
};

// Puts its own window procedure in front of a window's procedure and calls its owner back for
// the messages on its before and after lists. One object serves one window and one owner. The
// owner is held without a counted reference: once it has gone, the next listed message puts the
// previous procedure back and answers 0.
class cSubclass {
 public:
  cSubclass();
  ~cSubclass();
  cSubclass(const cSubclass&) = delete;
  cSubclass& operator=(const cSubclass&) = delete;

  // When = 1 is the before list; any other value the after list. Message -1 means all messages.
  void AddMsg(int32_t uMsg, int32_t When);
  void DelMsg(int32_t uMsg, int32_t When);
  // Calls the previous procedure for the subclassed window; 0 while nothing is subclassed.
  int32_t CallOrigWndProc(int32_t uMsg, int32_t wParam, int32_t lParam);
  void Subclass(int32_t hwnd, const std::shared_ptr<iSubclass>& Owner);
  void UnSubClass();

  // Inspection: a list's count (0 empty, -1 all messages, n entries) and its entries 1 to n
  // (-1 marks a freed slot).
  int32_t MsgCount(int32_t When) const;
  std::vector<int32_t> MsgEntries(int32_t When) const;
  int32_t Hwnd() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

// What a hook keeps of the window it watches: a subclasser attached to the window with the hook
// as owner, the hook's messages on its after list. Detached, it holds nothing.
class HookedWindow {
 public:
  // A new subclasser on the window, listing the messages.
  void Attach(int32_t hwnd, const std::shared_ptr<iSubclass>& owner,
              std::initializer_list<int32_t> messages);
  // Takes the messages off the list, puts the window's procedure back, drops the subclasser.
  void Detach();
  bool Attached() const { return subclasser_ != nullptr; }
  // The window watched; 0 while detached.
  int32_t Hwnd() const { return subclasser_ ? subclasser_->Hwnd() : 0; }

 private:
  std::unique_ptr<cSubclass> subclasser_;
  std::vector<int32_t> messages_;
};

namespace mSubclass {
// The low and high 16 bits of a Long (HiWord of 0 is 0).
int16_t LoWord(int32_t nValue);
int16_t HiWord(int32_t nValue);
}  // namespace mSubclass

}  // namespace zazav
