// The About window: the product, its version, what it is for, and links that
// ask the shell to open their addresses. Closing it only hides it. Made at its
// first showing: start-up need not pay for it.
#pragma once

#include "win/Form.h"

class TForm2 : public TForm {
 public:
  explicit TForm2(IFormHost& host);
  ~TForm2() override;

  void Button1Click();
  void RxLabel1Click();
  void RxLabel4Click();
  void RxLabel6Click();
  void RxLabel7Click();

 protected:
  void Built() override;
  void Command(int index, int code) override;

  void Close() override;
};

extern TForm2* Form2;
