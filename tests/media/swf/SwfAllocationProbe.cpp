// In a file of its own: with the replacement operators out of sight, the
// compiler cannot inline them into callers and mistake the malloc-free pair
// for a mismatch.

#include "SwfAllocationProbe.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> Probing{false};
std::atomic<size_t> Largest{0};

void* Allocate(size_t Size) noexcept {
  if (Probing.load(std::memory_order_relaxed)) {
    size_t Seen = Largest.load(std::memory_order_relaxed);
    while (Size > Seen && !Largest.compare_exchange_weak(Seen, Size)) {
    }
  }
  return std::malloc(Size ? Size : 1);
}

void* AllocateOrThrow(size_t Size) {
  if (void* P = Allocate(Size)) return P;
  throw std::bad_alloc();
}

}  // namespace

// Every unaligned form, so that no allocation pairs one of these with the
// runtime's own release.
void* operator new(size_t Size) { return AllocateOrThrow(Size); }
void* operator new[](size_t Size) { return AllocateOrThrow(Size); }
void* operator new(size_t Size, const std::nothrow_t&) noexcept { return Allocate(Size); }
void* operator new[](size_t Size, const std::nothrow_t&) noexcept { return Allocate(Size); }
void operator delete(void* P) noexcept { std::free(P); }
void operator delete[](void* P) noexcept { std::free(P); }
void operator delete(void* P, size_t) noexcept { std::free(P); }
void operator delete[](void* P, size_t) noexcept { std::free(P); }
void operator delete(void* P, const std::nothrow_t&) noexcept { std::free(P); }
void operator delete[](void* P, const std::nothrow_t&) noexcept { std::free(P); }

namespace kinora::swf::probe {

void Start() {
  Largest = 0;
  Probing = true;
}

size_t Stop() {
  Probing = false;
  return Largest;
}

}  // namespace kinora::swf::probe
