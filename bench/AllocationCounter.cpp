#include "bench/AllocationCounter.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

// glibc's own allocator, under the names it exports for allocators that wrap it.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void __libc_free(void* p);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
}

namespace {

std::atomic<long> Allocations{0};

struct Range {
  std::uintptr_t Begin, End;
};
std::vector<Range> ProgramCode;  // the executable's code: the program, built in
std::vector<Range> RunTime;      // the C and C++ run-time libraries and the loader

std::atomic<bool> Sorting{false};
std::thread::id SortingThread;
TAllocationSort Sort;
thread_local bool InHook = false;

bool In(const std::vector<Range>& ranges, std::uintptr_t pc) {
  for (const Range& r : ranges)
    if (pc >= r.Begin && pc < r.End) return true;
  return false;
}

bool IsRunTime(const char* path) {
  for (const char* name : {"/libc.so", "/libstdc++.so", "/libgcc_s.so", "/libm.so", "/ld-linux"})
    if (std::strstr(path, name)) return true;
  return false;
}

int AddCode(dl_phdr_info* info, std::size_t, void* first) {
  auto* isFirst = static_cast<bool*>(first);
  std::vector<Range>* into = *isFirst                     ? &ProgramCode
                             : IsRunTime(info->dlpi_name) ? &RunTime
                                                          : nullptr;
  *isFirst = false;
  if (!into) return 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type == PT_LOAD && (segment.p_flags & PF_X))
      into->push_back(
          {info->dlpi_addr + segment.p_vaddr, info->dlpi_addr + segment.p_vaddr + segment.p_memsz});
  }
  return 0;
}

// What the function around a return address is, by its mangled name: the update
// cycle's class, or Qt's repaint manager. Kept per address, since the same
// stacks come back with every key.
enum Kind : unsigned char { Unknown = 0, Other = 1, Cycle = 2, Repaint = 4 };
struct Known {
  std::uintptr_t Pc;
  unsigned char Kind;
};
std::array<Known, 1 << 14> KnownFrames{};

unsigned char KindOf(void* frame) {
  const auto pc = reinterpret_cast<std::uintptr_t>(frame);
  std::size_t slot = (pc >> 2) % KnownFrames.size();
  for (std::size_t tries = 0; tries < KnownFrames.size(); ++tries) {
    Known& known = KnownFrames[slot];
    if (known.Pc == pc) return known.Kind;
    if (known.Pc == 0) {
      Dl_info symbol{};
      const char* name = dladdr(frame, &symbol) ? symbol.dli_sname : nullptr;
      unsigned char kind = Other;
      if (name && std::strstr(name, "11TSeriesForm")) kind = Cycle;
      if (name && std::strstr(name, "21QWidgetRepaintManager")) kind = Repaint;
      known = {pc, kind};
      return kind;
    }
    slot = (slot + 1) % KnownFrames.size();
  }
  return Other;
}

// Frames 0 and 1 are this function and the allocator entry point that called it.
__attribute__((noinline)) void SortThis() {
  void* frames[128];
  const int depth = backtrace(frames, 128);
  ++Sort.All;
  bool decided = false;
  unsigned char kinds = 0;
  for (int i = 2; i < depth; ++i) {
    const auto pc = reinterpret_cast<std::uintptr_t>(frames[i]);
    if (!decided && !In(RunTime, pc)) {
      decided = true;
      if (In(ProgramCode, pc)) ++Sort.OwnCode;
    }
    kinds |= KindOf(frames[i]);
  }
  if (kinds & Cycle) ++Sort.InCycle;
  if (kinds & Repaint) ++Sort.InRepaint;
}

void Note() {
  Allocations.fetch_add(1, std::memory_order_relaxed);
  if (!Sorting.load(std::memory_order_relaxed) || InHook ||
      std::this_thread::get_id() != SortingThread)
    return;
  InHook = true;
  SortThis();
  InHook = false;
}

}  // namespace

long AllocationCount() { return Allocations.load(std::memory_order_relaxed); }

void StartSorting() {
  if (ProgramCode.empty()) {
    bool first = true;
    dl_iterate_phdr(AddCode, &first);
    void* warm[4];
    backtrace(warm, 4);  // its first call loads the unwinder, which allocates
  }
  Sort = {};
  SortingThread = std::this_thread::get_id();
  Sorting = true;
}

TAllocationSort StopSorting() {
  Sorting = false;
  return Sort;
}

extern "C" {

void* malloc(std::size_t size) {
  Note();
  return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
  Note();
  return __libc_calloc(count, size);
}

void* realloc(void* p, std::size_t size) {
  Note();
  return __libc_realloc(p, size);
}

void* reallocarray(void* p, std::size_t count, std::size_t size) {
  if (size != 0 && count > SIZE_MAX / size) {
    errno = ENOMEM;
    return nullptr;
  }
  Note();
  return __libc_realloc(p, count * size);
}

void free(void* p) { __libc_free(p); }

void* memalign(std::size_t alignment, std::size_t size) {
  Note();
  return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
  Note();
  return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
  Note();
  void* p = __libc_memalign(alignment, size);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}

void* valloc(std::size_t size) {
  Note();
  return __libc_valloc(size);
}

void* pvalloc(std::size_t size) {
  Note();
  return __libc_pvalloc(size);
}

}  // extern "C"
