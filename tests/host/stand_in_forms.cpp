// A tool form standing in for a later subsystem's "Code Formatter": it registers itself with the
// add-in library it is loaded beside, and clears the tool-form flag when it unloads.

#include "common/addin_object.h"
#include "common/tool_forms.h"
#include "platform/forms/form.h"

namespace {

class frmFormatText : public forms::Form {
 public:
  frmFormatText() : Form("frmFormatText") {}
  std::shared_ptr<vbide::VBE> VBInstance;
  zazav::AddinObject* mConnect = nullptr;

 protected:
  void Design() override { SetCaption("Code Formatter"); }
  void Form_Unload(int16_t&) override {
    if (mConnect) mConnect->WindowsFormQuarnNerlix(false);
  }
};

const bool kRegistered = zazav::RegisterToolForm<frmFormatText>("frmFormatText");

}  // namespace
