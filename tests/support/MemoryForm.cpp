#include "tests/support/MemoryForm.h"

void TMemoryForm::WriteEdit1(const std::string& text) {
  if (text == Edit1) return;
  Edit1 = text;
  ++Edit1Changes;
  Edit1Change();
}
