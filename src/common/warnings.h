#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/forms/intrinsic.h"
#include "platform/vb/variant.h"

namespace zazav::mFunctions {

// The characters no generated name may hold (every caller of GetBadSymbols passes this set).
inline const std::string kBadSymbols = "!:\\/?*[]() @#$%^&*+-'`~|><\"";

// The numbered warning text, its three places not yet filled ("" outside the table).
std::string WarningText(int32_t number);

// Shows numbered warning `number` in an exclamation box titled "ZazavUV6", with
// "AdditionalInformation1" to "AdditionalInformation3" replaced by the three texts.
void myBreak(int32_t number, const std::string& text1, const std::string& text2,
             const std::string& text3);

// Fills a combo box from an array (or a single value) and selects the entry equal to
// `selectText` (compared as text, without case); with no text to select, the first entry.
void AddListInCombobox(forms::ComboBox& combo, const vb::Variant& list,
                       const std::optional<vb::Variant>& selectText = std::nullopt);

// VB's Split at one separator: an array from 0, with no elements for an empty text.
vb::Variant SplitList(const std::string& text, char separator = '|');
// The list's texts as an array from 0 (for AddListInCombobox).
vb::Variant TextList(const std::vector<std::string>& items);

// The two-dimensional array with its dimensions swapped; Empty when the argument is no array.
vb::Variant TransMatrix(const vb::Variant& matrix);

// A character of a name as message 3 shows it as its second text: itself when it can be seen,
// "blank" for the blank, and Chr(n) for one that cannot be seen (a tab, a line break, a
// non-breaking blank).
std::string SymbolShown(char c);
// The character at `at` of a name as message 3 names it: SymbolShown of its byte, or, for the
// "?" that stands for a character the person typed and the code page cannot hold, "a character
// that the code page (WINDOWS-1252) cannot hold", since the "?" was never typed.
std::string SymbolShown(const std::string& name, size_t at);

// True when any character of the value's text is one of `forbidden` (exact comparison).
bool GetBadSymbols(const vb::Variant& value, const std::string& forbidden);

// True for an empty or numeric value; otherwise shows warning 1 and answers False.
bool CheckNumberValue(const vb::Variant& value);

}  // namespace zazav::mFunctions
