/*
 * Turns an unknown word and the accepted ones into a message suffix. Each option is scored by edit
 * distance; the nearest is offered if it is close enough, otherwise a short list is written out.
 */
#include "platform/scene/name_hints.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace platform::loading {
namespace {

// Edit distance, for "did you mean" hints.
size_t distance(std::string_view a, std::string_view b) {
    // One row of the edit table is enough: before its update row[j] holds the value above, row[j -
    // 1] the one to the left, and diag the one above and left.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diag = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t up = row[j];
            size_t same = (std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                           std::tolower(static_cast<unsigned char>(b[j - 1])))
                              ? 0
                              : 1;
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + same});
            diag = up;
        }
    }
    return row[b.size()];
}

}  // namespace

// " (did you mean 'x'?)", or " (known: a, b, c)" for a short list, or nothing.
std::string hint(std::string_view word, const std::vector<std::string>& options,
                 const char* what) {
    const std::string* best = nullptr;
    size_t best_d = SIZE_MAX;
    for (auto& o : options) {
        size_t d = distance(word, o);
        if (d < best_d) best_d = d, best = &o;
    }
    // A word of up to 8 letters may be 2 edits off, one of 12 letters 4. On a tie the earlier
    // option stays.
    if (best && best_d <= std::max<size_t>(2, word.size() / 3))
        return " (did you mean '" + *best + "'?)";
    if (options.empty()) return std::string(" (") + what + ": none)";
    if (options.size() > 12) return {};
    std::string out = std::string(" (") + what + ": ";
    for (size_t i = 0; i < options.size(); ++i) out += (i ? ", " : "") + options[i];
    return out + ")";
}

}  // namespace platform::loading
