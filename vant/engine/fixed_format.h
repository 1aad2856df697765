// "%.Nf" formatting that matches the C library digit for digit, without its cost.
#pragma once

#include <string>

// Appends x with `decimals` (0 to 3; others go to the C library) digits after the point, rounded exactly as printf
// rounds (from the exact binary value, ties to even), to out.
void AppendFixed(std::string& out, double x, int decimals);
