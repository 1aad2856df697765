// Names the quote tool accepts in place of command ids.
#pragma once

#include <string>

// The id for a CLASS, CHOICE (meaning depends on the class) or KIND argument: a number
// as given, or a name. False when it is neither.
bool ParseClassArgument(const std::string& text, int& clsTyp);
bool ParseChoiceArgument(const std::string& text, int clsTyp, int& choice);
bool ParseKindArgument(const std::string& text, int& itemKind);

// The help text listing every name.
const char* QuoteNamesHelp();
