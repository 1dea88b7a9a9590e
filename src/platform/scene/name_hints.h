#pragma once
// "Did you mean" hints for a misspelt key, type or name in a scene file.

#include <string>
#include <string_view>
#include <vector>

namespace platform::loading {

// " (did you mean 'x'?)", or " (known: a, b, c)" for a short list, or nothing.
std::string hint(std::string_view word, const std::vector<std::string>& options,
                 const char* what = "known");

}  // namespace platform::loading
