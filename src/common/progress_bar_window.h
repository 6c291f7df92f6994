#pragma once

#include <cstdint>
#include <string>

#include "platform/forms/form.h"
#include "platform/forms/intrinsic.h"
#include "platform/forms/panels.h"

namespace zazav {

// The small modeless window the long engines show while they walk components (bar 1) and
// procedures (bar 2), with two message lines and a Cancel button. It does no work of its own:
// the engine sets it and reads ProgressBarStop after each item.
class ProgressBarWindow : public forms::Form {
 public:
  ProgressBarWindow();
  ~ProgressBarWindow() override;

  void Message2(const std::string& StrValue);
  int32_t PRBsi2();
  void PRBsi2(int32_t LonValue);
  int32_t PRBsi1();
  void PRBsi1(int32_t LonValue);
  int32_t PRBCount2();
  void PRBCount2(int32_t LonValue);
  int32_t PRBCount1();
  void PRBCount1(int32_t LonValue);
  void Message1(const std::string& StrValue);
  bool ProgressBarStop();
  void ProgressBarStop(bool bValue);

  forms::SizingPanel C1ElasticAll{*this, "C1ElasticAll"};
  forms::Label lblMessage1{C1ElasticAll, "lblMessage1"};
  forms::SizingPanel C1ElaProgressBar1{C1ElasticAll, "C1ElaProgressBar1"};
  forms::Label lblMessage2{C1ElasticAll, "lblMessage2"};
  forms::SizingPanel C1ElaProgressBar2{C1ElasticAll, "C1ElaProgressBar2"};
  forms::CommandButton btmCancel{C1ElasticAll, "btmCancel"};

 protected:
  void Design() override;
  void Form_Load() override;

 private:
  void SetBar(const char* member, int32_t value, int32_t& position, int32_t count,
              forms::SizingPanel& bar);
  void btmCancel_Click();

  std::string message1_, message2_;
  int32_t count1_ = 0, count2_ = 0, si1_ = 0, si2_ = 0;
  bool stop_ = false;
};

}  // namespace zazav
