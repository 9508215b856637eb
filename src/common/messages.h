// The suite's message boxes. All carry the caption IDS_DLG_TITLE and return the button that was pressed.
#pragma once

#include <windows.h>

#include <string>

#include "common/string_table.h"

namespace kw {

using TextLookup = std::string (*)(TextId);

/// The text for a message box: the language file's with each "\n" made a line break, or else the program's own.
std::string GetMessageText(TextId id, TextLookup lookup = GetResString);

int ShowAppText(HWND owner, const std::string& text, UINT style, TextLookup lookup = GetResString);
int ShowAppMessage(HWND owner, TextId id, UINT style, TextLookup lookup = GetResString);
/// The first text directly followed by the second.
int ShowAppMessagePair(HWND owner, TextId first, TextId second, UINT style);

/// Asks with Yes and No, of which No is the default; true for Yes.
bool AskAppQuestion(HWND owner, TextId id, TextLookup lookup = GetResString);

/// Shows the error record's message, if it holds one.
void ShowPendingError(HWND owner);

}  // namespace kw
