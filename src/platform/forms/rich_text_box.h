#pragma once

// The rich-text box stand-in. The box keeps its content as ANSI text with CR LF line breaks and one
// format per character; positions (SelStart, Find) count characters of Text, so a line break
// counts 2. TextRTF reads and writes the RTF subset of rtf.h.

#include <QPointer>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "codetext/rtf.h"
#include "platform/forms/control.h"

class QTextEdit;

namespace forms {

// The box reads and writes its text with the one RTF reader and writer.
using codetext::kMaxRtfFonts;
using codetext::ReadRtf;
using codetext::RtfCharFormat;
using codetext::RtfDocument;
using codetext::RtfFont;
using codetext::WriteRtf;

enum RichTextFindConstants : int { rtfWholeWord = 2, rtfMatchCase = 4, rtfNoHighlight = 8 };

class RichTextBox : public Control {
 public:
  RichTextBox(Container& parent, std::string name);

  const std::string& Text() const;
  void SetText(const std::string& v);
  std::string TextRTF() const;
  void SetTextRTF(const std::string& rtf);

  int32_t SelStart() const;
  void SetSelStart(int32_t v);
  int32_t SelLength() const;
  void SetSelLength(int32_t v);
  std::string SelText() const;
  void SetSelText(const std::string& v);
  // The colour of the selection's first character (of the insertion point when nothing is
  // selected); setting it colours the selection and what is typed next.
  int32_t SelColor() const;
  void SetSelColor(int32_t c);
  bool SelBold() const;
  void SetSelBold(bool v);
  bool SelItalic() const;
  void SetSelItalic(bool v);

  // The first match of text at or after start (and before end, when end is not -1); -1 when none.
  // Case is ignored unless rtfMatchCase; the match is selected unless rtfNoHighlight.
  int32_t Find(const std::string& text, int32_t start = 0, int32_t end = -1, int options = 0);

  bool Locked() const;
  void SetLocked(bool v);
  int32_t RightMargin() const;
  void SetRightMargin(int32_t twips);
  bool MultiLine() const;
  void SetMultiLine(bool v);
  int ScrollBars() const;
  void SetScrollBars(int v);

  // The format of one character, for tests and the host.
  RtfCharFormat CharFormat(int32_t pos) const;

  Event<> Change;
  Event<> SelChange;
  void Reset() override;

 protected:
  void FontChanged() override;

 private:
  RtfDocument Document() const;
  void Render();
  void RenderNow();
  void ShowSelection();
  void ContentsChanged(int qtPos, int removed, int added);
  void CursorMoved();
  int QtPos(int32_t modelPos) const;
  int32_t ModelPos(int qtPos) const;
  void ApplyToSelection(const std::function<void(RtfCharFormat&)>& f);
  int16_t FontIndex(const RtfFont& f);

  std::string text_;
  std::vector<RtfCharFormat> fmt_;
  std::vector<RtfFont> fonts_;  // fonts_[0] follows the control's Font
  std::map<std::pair<std::string, int16_t>, int16_t> fontIds_;  // fonts_ from 1 on, by name
  RtfCharFormat insertFmt_;
  int32_t selStart_ = 0, selLength_ = 0;
  bool locked_ = false, multiLine_ = true;
  int scrollBars_ = 0;
  int32_t rightMargin_ = 0;
  bool rendering_ = false, renderPending_ = false;
  QTextEdit* edit_;
};

}  // namespace forms
