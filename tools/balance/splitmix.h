#pragma once
// SplitMix64: spreads one 64-bit value over all bits, so that nearby seeds give unrelated runs.

#include <cstdint>

namespace balance {

inline std::uint64_t splitmix64(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

}  // namespace balance
