// Counts every heap allocation of the process, so a benchmark can report how
// many one iteration makes.
#pragma once

long AllocationCount();
