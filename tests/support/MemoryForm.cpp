/*
 * Stores changed pair text before raising its event; equal text raises none.
 */
#include "tests/support/MemoryForm.h"

void TMemoryForm::WritePair(const std::string& text) {
  if (text == Edit1) return;
  Edit1 = text;
  ++Edit1Changes;
  Edit1Change();
}
