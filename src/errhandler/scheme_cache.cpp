/*
 * Keeps one process-wide copy of the scheme table. Init_mRecord_ErrorHandlerScheme fills the
 * records from CSQLErrorHandler::GetTable, ReturnIndexErrorHandlerScheme finds a record's index by
 * name, and PreparedSchemeAt converts a record on first use and keeps the result in a matching
 * slot. The prepared slots are resized and emptied on every fill, and emptied again whenever the
 * lent RtfConverter changes, so a prepared scheme always comes from the current records and
 * converter. Each step of a fill runs under a ProcGuard, and a step that answers false ends the
 * fill.
 */
#include "errhandler/scheme_cache.h"

#include <memory>
#include <optional>

#include "codetext/code_scan.h"
#include "errhandler/engine_state.h"
#include "errhandler/sql_error_handler.h"
#include "platform/forms/rich_text_box.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"
#include "platform/vb/text_search.h"
#include "runtime/proc_guard.h"

namespace zazav::mInsertErrorHandlerCode {

namespace {

// prepared always has as many slots as records; preparedWith is the converter those slots were
// made with, and null counts as a value of its own.
struct Cache {
  std::vector<ErrorHandlerSchemeRecord> records;
  std::vector<std::optional<PreparedScheme>> prepared;
  forms::RichTextBox* preparedWith = nullptr;
};

// Function-local static, built on first use and shared by every caller.
Cache& C() {
  static Cache c;
  return c;
}

}  // namespace

const std::vector<ErrorHandlerSchemeRecord>& mRecord_ErrorHandlerScheme() {
  return C().records;
}

void Init_mRecord_ErrorHandlerScheme() {
  ProcGuard proc("mInsertErrorHandlerCode", "Init_mRecord_ErrorHandlerScheme");
  std::unique_ptr<CSQLErrorHandler> sql;
  if (!proc.Step(10, [&] { sql = std::make_unique<CSQLErrorHandler>(); })) return;
  vb::Variant table;
  if (!proc.Step(20, [&] {
        if (!sql) vb::Raise(vb::err::kObjectNotSet);  // step 10 failed and was passed over
        table = sql->GetTable();
      }))
    return;
  if (!table.IsArray()) return;  // no rows: the cache stays as it was
  const vb::Array* rows = nullptr;
  if (!proc.Step(30, [&] {
        rows = &table.GetArray();
        // The size comes from the table's bounds: rows 0 to 4 give 5 records. The old records are
        // cleared before any row is read, so a fill that stops part way leaves default records
        // behind.
        C().records.assign(static_cast<size_t>(rows->UBound(1) - rows->LBound(1) + 1), {});
        C().prepared.assign(C().records.size(), std::nullopt);
      }))
    return;
  for (int32_t r = rows->LBound(1); r <= rows->UBound(1); ++r) {
    if (!proc.Step(40, [&] {
          const vb::Array& t = *rows;
          ErrorHandlerSchemeRecord rec;
          rec.NameError = vb::TextOf(t(r, 0));
          rec.Header = vb::TextOf(t(r, 1));
          rec.Footer = vb::TextOf(t(r, 2));
          rec.InsertLine = vb::CBool(t(r, 3));
          rec.BaseNumber = vb::CLng(t(r, 4));
          rec.Step = vb::CLng(t(r, 5));
          rec.ChangeError = vb::CBool(t(r, 6));
          rec.LabelNameError = vb::TextOf(t(r, 7));
          // The record's index is counted from the lower bound, so row LBound+i lands in record i.
          C().records[static_cast<size_t>(r - rows->LBound(1))] = std::move(rec);
        }))
      return;
  }
  // Destroying the handler drops its share of the personal connection.
  proc.Step(50, [&] { sql.reset(); });
}

bool IsWritableSchemeName(const std::string& name) {
  // The marker reader trims a name's outer spaces: written, such a name would come back as
  // another one.
  if (!name.empty() && (name.front() == ' ' || name.back() == ' ')) return false;
  // Rejects bytes 0x00 to 0x1F and 0x7F. Bytes of 0x80 and above pass, because the cast keeps them
  // from reading as negative.
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

// Linear search where the first match wins: of two names that differ only in letter case, the
// earlier row is the one found.
int32_t ReturnIndexErrorHandlerScheme(const std::string& name) {
  // An empty slot of the table (a row without a name) is no scheme of the empty name.
  if (name.empty() || !IsWritableSchemeName(name)) return kSchemeNotFound;
  const auto& records = C().records;
  for (size_t i = 0; i < records.size(); ++i)
    if (vb::SameText(records[i].NameError, name)) return static_cast<int32_t>(i);
  return kSchemeNotFound;
}

const PreparedScheme* PreparedSchemeAt(int32_t index) {
  Cache& c = C();
  if (index < 0 || static_cast<size_t>(index) >= c.records.size()) return nullptr;
  // A converter other than the one the slots were made with empties every slot. Going from no box
  // to a box and back therefore rebuilds twice.
  if (c.preparedWith != RtfConverter()) {
    c.prepared.assign(c.records.size(), std::nullopt);
    c.preparedWith = RtfConverter();
  }
  auto& slot = c.prepared[static_cast<size_t>(index)];
  if (!slot) {
    forms::RichTextBox* box = RtfConverter();
    // With a lent box, each RTF text is set into the box and its plain text is read back; without
    // one, RtfToPlainText converts it.
    const RtfToText convert = box ? RtfToText([box](const std::string& rtf) {
      box->SetTextRTF(rtf);
      return box->Text();
    })
                                  : RtfToText(RtfToPlainText);
    slot = PrepareScheme(c.records[static_cast<size_t>(index)], convert);
  }
  // Points into the prepared vector, so it stays valid only until the next fill or converter
  // change empties the slot.
  return &*slot;
}

}  // namespace zazav::mInsertErrorHandlerCode
