#pragma once

// The code formatter's text core: pure functions of a text and an explicit state (the ten
// options, the rule list, the IDE's tab width and the two marker values). It needs no error
// service, settings or IDE; the module mFormatText (format_text.h) keeps the state for the
// add-in's life and runs these functions under the add-in's guards.
//
// Text is ANSI bytes, lines end in CR LF. A blank is the space character; "trim" removes blanks
// only, tabs stay.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zazav::fmt {

// The ten options the Code Formatter dialog sets before every run.
struct Options {
  bool TabCharacters = false;    // a level is the IDE's tab width in blanks
  bool SpaceCharacters = false;  // a level is SpacesPerLevel blanks (wins over TabCharacters)
  int32_t SpacesPerLevel = 0;
  bool IndentEntire = false;  // procedure bodies one level in
  bool IndentCase = false;    // Case lines one level inside Select Case
  bool InsertBlank = false;   // the rule table's blank lines are added
  bool EnableCodeLines = false;
  bool CompactWrapped = false;
  int16_t WrapLength = 0;
  int16_t AdditionalTabs = 0;

  bool operator==(const Options&) const = default;
};

// One row of table FormatText.
struct FormatTextRule {
  bool Enabled = false;
  std::string KeyWords;
  int32_t Before = 0;
  int32_t After = 0;
};

// The rule list as loaded from table FormatText. The first row with a key decides, enabled or
// not; a map built when the list is made serves the lookups.
class RuleList {
 public:
  RuleList() = default;  // no list loaded yet
  explicit RuleList(std::vector<FormatTextRule> rules);

  bool Exists() const { return exists_; }
  const std::vector<FormatTextRule>& Rules() const { return rules_; }
  // The first row whose key equals `key` without regard to case; null when none does.
  const FormatTextRule* First(std::string_view key) const;

 private:
  std::vector<FormatTextRule> rules_;
  bool exists_ = false;
  std::unordered_map<std::string, size_t> first_;  // key in capitals -> first row
};

struct RuleAnswer {
  bool applies = false;
  int32_t before = 0;
  int32_t after = 0;
};

// ReturnBeforeAfter: the rule of a key. Nothing applies without InsertBlank or without a list; a
// disabled first row hides later rows of its key; a negative count counts as 0.
RuleAnswer ReturnBeforeAfter(const RuleList& rules, bool insertBlank, std::string_view key);

// The two values the steps hand each other about a scheme marker line above a procedure header.
struct MarkerState {
  bool ErrMarkerFound = false;
  int32_t PendingBlankLines = 0;
};

// The nesting levels of one formatted text: the level the statement is printed at, and the level
// of the statements that follow.
struct Levels {
  int32_t current = 0;
  int32_t next = 0;
};

// The keywords that move the levels (the rule table's keys).
enum Keyword : uint8_t {
  kNoKeyword,
  // one word
  kFunction,
  kSub,
  kProperty,
  kWith,
  kFor,
  kDo,
  kIf,
  kElse,
  kElseIf,
  kCase,
  kNext,
  kLoop,
  // two words
  kEndFunction,
  kEndSub,
  kEndProperty,
  kEndIf,
  kEndWith,
  kEndSelect,
  kSelectCase,
  kPrivateFunction,
  kPublicFunction,
  kFriendFunction,
  kStaticFunction,
  kPrivateSub,
  kPublicSub,
  kFriendSub,
  kStaticSub,
  kPrivateStatic,
  kPublicStatic,
  kFriendStatic,
  kPrivateProperty,
  kPublicProperty,
  kFriendProperty,
  kStaticProperty,
  kKeywordCount
};

// The key text of a keyword, as the rule table holds it ("END SELECT").
const char* KeywordText(Keyword k);

// Everything one formatting call reads: the options, the rule of every keyword and the IDE's tab
// width. A keyword's rule moves the levels whether InsertBlank is on or not; its blank lines count
// only with InsertBlank.
struct Context {
  Options options;
  int32_t tabWidth = 4;  // blanks per level under TabCharacters; at least 1
  std::array<RuleAnswer, kKeywordCount> keys{};

  // ideTabWidth as the IDE's setting answers it: 0 or less means 4.
  static Context Make(const Options& options, const RuleList& rules, int32_t ideTabWidth);
};

// ---- the lexer ----

// What one scan of a line finds: where its comment starts (an apostrophe, or Rem at the start of
// a statement) and the statement-separating colons before it. Strings, date literals and [ ]
// names are skipped whole; ":=" never separates; after the Then of a single-line If no colon
// separates.
struct LineScan {
  static constexpr size_t npos = std::string_view::npos;
  size_t commentAt = npos;
  bool remComment = false;
  std::vector<uint32_t> separators;
};
void ScanLine(std::string_view line, LineScan& scan);

// Whether the text from position at (a "#") to the next "#" on the line reads as a date and/or
// a time; `end` is then the closing "#", or the last of the literals that follow on from it, each
// opened by the "#" that closes the one before when a blank stands before that "#". Only at the
// start of a token: file numbers, type suffixes and #If lines are no date literals.
bool DateLiteralAt(std::string_view line, size_t at, size_t& end);

// The blanks of a statement where it may be wrapped: outside strings, date literals and [ ]
// names, and followed by a character that is neither a blank nor a tab (positions from 0).
void BreakPoints(std::string_view statement, std::vector<uint32_t>& points);

// ---- the steps the mFormatText wrappers call ----

// 1-based position of the comment start of a line (apostrophe or Rem), or 0.
size_t ProcessingCommentarary(std::string_view line);

// The statements of a code part: trimmed, empty ones dropped. Answers kNull when none is left,
// kOne when the text held no separating colon, kMany otherwise.
enum class Pieces { kNull, kOne, kMany };
Pieces ProcessingColon(std::string_view code, std::vector<std::string_view>& pieces);

// ProcessingSpace: the 1-based position of the first break point at or after `start` (1-based),
// literals counted from `start`; 0 when there is none.
size_t ProcessingSpace(std::string_view text, size_t start);

// CheckTextLabel: trims the piece (blanks); true when it is a line label: one word, no period,
// none of the 51 reserved words.
bool CheckTextLabel(std::string_view& piece);

// The label a line opens with: its first statement, when a colon that separates statements ends
// it and CheckTextLabel takes it for a label; trimmed of blanks. Empty when the line opens with
// none: a statement after a leading colon opens nothing, for VB reads a label only at the start
// of a line. `colon` is set to the position of the colon that ends the label. Every engine that
// reads the labels of code (this formatter, the error-handler engine) reads them here.
std::string_view LineLabel(std::string_view line, size_t* colon = nullptr);
// The same for a line scanned already.
std::string_view LineLabel(std::string_view line, const LineScan& scan, size_t* colon = nullptr);

// The keyword step of one statement (CheckTextInKey without its text): label or line number,
// the keyword's level changes when its rule applies, the marker step, and the clamp.
struct StatementStep {
  std::string_view label;  // "" or the line number / label taken off
  std::string_view text;   // the statement after it
  int32_t before = 0;
  int32_t after = 0;
};
StatementStep KeywordStep(const Context& ctx, MarkerState& marker, std::string_view statement,
                          Levels& levels);

// Blanks for a level (the space option wins). Raises 6 when it overflows.
int32_t IndentWidth(const Context& ctx, int32_t level);

// RunLineWrapping: indentation and statement as one line, or wrapped over several joined by
// CR LF (no line break after the last). At most 24 continuations.
std::string RunLineWrapping(const Options& options, std::string_view indentation,
                            std::string_view statement);

// The text of CheckTextInKey: before-lines, the indented (and wrapped) statement, after-lines.
// A statement that on one line would be longer than 1023 characters is wrapped at the wrap length
// whatever the options say, as the block does.
std::string CheckTextInKey(const Context& ctx, MarkerState& marker, std::string& statement,
                           Levels& levels);

// ---- the whole block ----

struct Result {
  enum Outcome {
    kFormatted,  // text holds the formatted lines, each ending in CR LF
    kBlankOnly,  // nothing but blank lines: text is the joined input, to be left as it is
    kTooLong,    // a line would be longer than 1023 characters even wrapped: leave the block
  };
  Outcome outcome = kFormatted;
  std::string text;
  // The lines of `text` (from 0) where a statement starts that is wrapped at the wrap length
  // because, laid out as the options ask (joined onto one line), it would be longer than 1023
  // characters. A comment that long stays on its lines and is not noted.
  std::vector<uint32_t> wrapped;
};

// The longest line the IDE holds.
inline constexpr size_t kMaxLineLength = 1023;
// Whether a text of lines ending in CR LF holds a line longer than that.
bool HoldsLineTooLong(std::string_view text);
// The most continuations a statement may have.
inline constexpr int kMaxContinuations = 24;

// FormatTextComponent: joins continued lines, drops blank lines, splits statements, indents,
// adds the rules' blank lines, keeps markers glued to their headers and wraps. A statement that as
// the options lay it out would make a line longer than 1023 characters is wrapped at the wrap
// length instead (noted in Result::wrapped). A comment's text is never changed: one that joined
// would make such a line stays on the lines the person broke it into, only their indentation
// changed (a line as long as the IDE holds gets fewer blanks before it). The block is left only
// where even that leaves such a line: a literal or a run without blanks that long, a comment line
// that long, or more than the continuations a line may have. The lines of NUL bytes that some tools
// pad a file with after its last line come back byte for byte, and no line goes on onto them.
Result FormatTextComponent(const Context& ctx, MarkerState& marker, std::string_view text);

// Joins continued lines (a blank or a tab and "_" at a line's end, blanks or tabs after it) into
// one line: the text up to the "_" (the blank or tab kept), then the next line without its
// leading blanks and tabs.
std::string JoinContinuations(std::string_view text);

}  // namespace zazav::fmt
