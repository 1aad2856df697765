// "%.Nf" formatting that matches the C library digit for digit, without its cost.
#pragma once

#include <string>
#include <string_view>

// Appends x with `decimals` (0 to 3; others go to the C library) digits after the point, rounded
// exactly as printf rounds (from the exact binary value, ties to even), to out.
void AppendFixed(std::string& out, double x, int decimals);

// Sets out to prefix, x as AppendFixed writes it, and suffix, in one step.
void AssignFixed(std::string& out, std::string_view prefix, double x, int decimals,
                 std::string_view suffix);
