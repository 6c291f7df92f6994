// The costs that grow with the user's code: RTF previews of long modules and the explorer's
// outline of a large project.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <QCoreApplication>

#include <string>

#include "codetext/rtf.h"
#include "platform/forms/form.h"
#include "platform/forms/outline_grid.h"
#include "platform/forms/rich_text_box.h"

namespace {

// Builds a document of `lines` identical lines that differ only in their number, with one format
// entry per byte of text: each line's comment, from the apostrophe through its CR LF, takes one
// color, and the keyword at columns 4 and 5 takes another. The braces in the comment are RTF group
// characters, so the writer has to escape them.
codetext::RtfDocument CodeDocument(int lines) {
  codetext::RtfDocument d;
  d.fonts = {{"Courier New", 0}};
  for (int i = 0; i < lines; ++i) {
    const std::string line =
        "    If x" + std::to_string(i) + " > 0 Then Call Work(\"a\") ' note {x}\r\n";
    const size_t at = d.text.size();
    d.text += line;
    // Grows the format array along with the text, so every new byte has a default entry before the
    // colored ranges are set.
    d.formats.resize(d.text.size());
    for (size_t k = at + line.find('\''); k < d.text.size(); ++k)
      d.formats[k].color = 0x8000;
    for (size_t k = at + 4; k < at + 6; ++k)
      d.formats[k].color = 0x800000;
  }
  return d;
}

void BM_RtfWriteRead(benchmark::State& state) {
  const codetext::RtfDocument d = CodeDocument(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const std::string rtf = codetext::WriteRtf(d);
    benchmark::DoNotOptimize(codetext::ReadRtf(rtf));
  }
  // Throughput counts the plain text bytes, not the larger RTF that is written and read back.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(d.text.size()));
}
BENCHMARK(BM_RtfWriteRead)->Arg(100)->Arg(2000);

class frmBench : public forms::Form {
 public:
  frmBench() : Form("frmBench") {}
  forms::RichTextBox RicCode{*this, "RicCode"};
  forms::OutlineGrid fgTree{*this, "fgTree"};
};

void BM_RichTextBoxSetTextRtf(benchmark::State& state) {
  frmBench f;
  const std::string rtf = codetext::WriteRtf(CodeDocument(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    // Emptying the box first makes each round load the RTF into an empty box rather than over the
    // previous round's content.
    f.RicCode.SetText("");
    f.RicCode.SetTextRTF(rtf);
    QCoreApplication::processEvents();  // the widget draws the new content once
  }
}
BENCHMARK(BM_RichTextBoxSetTextRtf)->Arg(100)->Arg(1000);

// An explorer outline: projects, folders, components of 20 procedures each.
void BM_OutlineLoadAndCollapse(benchmark::State& state) {
  frmBench f;
  const int components = static_cast<int>(state.range(0));
  // Each round rebuilds the grid from zero rows. With 50 components that is 2 + 50 * 21 = 1052
  // rows, and the items counter counts the 1050 rows under the folder.
  for (auto _ : state) {
    auto& g = f.fgTree;
    g.SetRedraw(false);
    g.SetCols(1);
    g.SetRows(0);
    g.SetFixedRows(0);
    g.SetFixedCols(0);
    // Appends a row and marks it as an outline node at the given level; the new row is always the
    // last one, Rows() - 1.
    auto add = [&](const std::string& text, int16_t level) {
      g.AddItem(text);
      const int32_t r = g.Rows() - 1;
      g.SetRowOutlineLevel(r, level);
      g.SetIsSubtotal(r, true);
    };
    add("Project1", 0);
    add("Modules", 1);
    for (int c = 0; c < components; ++c) {
      add("Module" + std::to_string(c), 2);
      for (int p = 0; p < 20; ++p)
        add("Proc" + std::to_string(p) + " [Proc]", 3);
    }
    g.Outline(1);
    benchmark::DoNotOptimize(g.RowIsVisible(g.Rows() - 1));
    benchmark::DoNotOptimize(g.GetNodeRow(g.Rows() - 1, forms::flexNTParent));
  }
  state.SetItemsProcessed(state.iterations() * components * 21);
}
BENCHMARK(BM_OutlineLoadAndCollapse)->Arg(50)->Arg(500);

}  // namespace

int main(int argc, char** argv) {
  // Set before Qt starts so the widgets need no display; the 0 keeps any value already in the
  // environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
