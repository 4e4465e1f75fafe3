// libFuzzer target for the series logic and its codec: texts of any length
// and any bytes, both options. Build with the "fuzz" preset; run build/fuzz/fuzz_series.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/Series.h"
#include "core/Windows1251.h"
#include "tests/support/MemoryForm.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const TSeriesOptions options{(data[0] & 1) != 0, (data[0] & 2) != 0};
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t sep = options.NoCommas ? 1 : 2;

  const std::string prefix = NormalisePrefix(text, options.Lowercase);
  const std::string suffix = PrivateCapitals(prefix, options.Lowercase);
  if (prefix.size() > text.size() || suffix.size() > prefix.size()) std::abort();
  if (BuildStateSeries(text, options).size() != 28 * (text.size() + 1) + 27 * sep) std::abort();
  const std::string priv = BuildPrivateSeries(text, options);
  if (priv.size() != 27 * (1 + PrivateCapitals(text, options.Lowercase).size()) + 26 * sep)
    std::abort();

  // The update cycle over any text ends, one level deep at most.
  TMemoryForm form;
  form.CheckBox1 = options.Lowercase;
  form.CheckBox2 = options.NoCommas;
  form.TypeEdit1(text);
  if (form.DeepestCycle() > 2) std::abort();
  if (text.size() == 2 && form.Edit1 != prefix) std::abort();

  // Any bytes as UTF-8: valid input decodes whole, and Windows-1251 survives
  // the way to UTF-8 and back.
  const TUtf8Decoded decoded = Cp1251FromUtf8(text);
  if (decoded.Malformed ? *decoded.Malformed >= text.size()
                        : decoded.Unmapped > decoded.Bytes.size())
    std::abort();
  const TUtf8Decoded back = Cp1251FromUtf8(Cp1251ToUtf8(text));
  if (back.Malformed || back.Unmapped != 0 || back.Bytes != text) std::abort();
  return 0;
}
