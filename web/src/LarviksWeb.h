// The series core's C interface for the web page's script: one update cycle
// over a prefix box whose text the caller writes into the core's memory.
#pragma once

#include <cstddef>

extern "C" {

// Where the caller writes the box's text as UTF-16, at most
// LarviksInputCapacity() units: a longer text never holds exactly two
// characters, so its first units tell the cycle all it needs.
char16_t* LarviksInput();
std::size_t LarviksInputCapacity();

// One update cycle over a box holding a text of `length` units, with the two
// options. Returns 1 when the cycle rewrote the box, 0 when it left it as it was.
int LarviksUpdate(std::size_t length, int lowercase, int noCommas);

// The boxes after the last cycle, as UTF-16: 1 the prefix box (meaningful when
// the cycle rewrote it), 2 the state-series list, 3 the private-series list.
const char16_t* LarviksText(int which);
std::size_t LarviksTextLength(int which);

// The entries of each list: the state series' third letters, the private
// series' leading letters.
std::size_t LarviksStateCount();
std::size_t LarviksPrivateCount();

// The Cyrillic letter that a Latin one looks like, or 0.
char16_t LarviksLookAlike(char16_t latin);

}  // extern "C"
