// Counts every heap allocation of the process, the whole malloc family (so Qt's
// and the C library's too, not only operator new), so a benchmark can report how
// many one iteration makes; and, on request, sorts them by whose code made them.
#pragma once

long AllocationCount();

// Who made the allocations of the sorting thread between StartSorting and
// StopSorting, read from the call stack of each.
struct TAllocationSort {
  long All = 0;
  // Made by the program's own code: the first caller past the C and C++
  // run-time libraries is the program's, not Qt's.
  long OwnCode = 0;
  // Made while the update cycle ran: one of its frames is on the stack, so
  // this counts what it asked of Qt too (a box's new text and its layout).
  long InCycle = 0;
  // Made while Qt repainted the window (its repaint manager on the stack).
  long InRepaint = 0;
};

void StartSorting();
TAllocationSort StopSorting();
