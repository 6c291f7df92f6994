#pragma once

#include <QFont>
#include <cstdint>
#include <functional>
#include <string>

namespace forms {

// The standard font object (StdFont) that VB controls carry. Bold and Weight are one state, as in
// VB: Bold sets the weight to 700 or 400, and a weight above 550 reads as bold. Size is in points
// with four decimals, as VB's Currency holds it.
class StdFont {
 public:
  StdFont() = default;
  StdFont(std::string name, double size) : name_(std::move(name)), size_(size) {}
  StdFont(const StdFont& o) { CopyValues(o); }
  StdFont& operator=(const StdFont& o) {
    CopyValues(o);
    Changed();
    return *this;
  }

  const std::string& Name() const { return name_; }
  void SetName(const std::string& v);
  double Size() const { return size_; }
  void SetSize(double points);
  bool Bold() const { return weight_ > 550; }
  void SetBold(bool v);
  bool Italic() const { return italic_; }
  void SetItalic(bool v);
  bool Underline() const { return underline_; }
  void SetUnderline(bool v);
  bool Strikethrough() const { return strikethrough_; }
  void SetStrikethrough(bool v);
  int16_t Weight() const { return weight_; }
  void SetWeight(int16_t v);
  int16_t Charset() const { return charset_; }
  void SetCharset(int16_t v);

  QFont ToQFont() const;
  bool operator==(const StdFont& o) const;

  // The owner control's hook: runs after every change so the widget follows.
  void OnChange(std::function<void()> f) { onChange_ = std::move(f); }

 private:
  void CopyValues(const StdFont& o);
  void Changed() {
    if (onChange_) onChange_();
  }
  std::string name_ = "MS Sans Serif";
  double size_ = 8.25;
  int16_t weight_ = 400;
  int16_t charset_ = 0;
  bool italic_ = false, underline_ = false, strikethrough_ = false;
  std::function<void()> onChange_;
};

}  // namespace forms
