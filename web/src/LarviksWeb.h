// The series core's C interface for the web page's script: one update cycle
// over a prefix box whose text the caller writes into the core's memory.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// Where the caller writes the box's text as UTF-16, at most
// LarviksInputCapacity() units: a longer text never holds exactly two
// characters, so its first units tell the cycle all it needs.
char16_t* LarviksInput();
std::size_t LarviksInputCapacity();

// One update cycle over a box holding a text of `length` units, with the
// options whose bits `options` sets (bit i for the i-th name of
// LarviksText(0)). Returns 1 when the cycle rewrote the box, 0 when it left
// it as it was.
int LarviksUpdate(std::size_t length, unsigned options);

// Texts as UTF-16, by number: 0 the options' names, separated by spaces;
// after the last cycle, 1 the prefix box (meaningful when the cycle rewrote
// it), 2 the state-series list, 3 the private-series list, 4 the entries of
// both lists one after another (see LarviksEntryEnds).
const char16_t* LarviksText(int which);
std::size_t LarviksTextLength(int which);

// Where each entry of LarviksText(4) ends: the state series' entries first,
// then the private series'; none when the last cycle left the lists empty.
const std::uint32_t* LarviksEntryEnds();
std::size_t LarviksEntryCount();

// How many of the entries are the state series'.
std::size_t LarviksStateCount();

// The Cyrillic letter that a Latin one looks like, or 0.
char16_t LarviksLookAlike(char16_t latin);

}  // extern "C"
