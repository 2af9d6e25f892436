// Values of an answer's header lines as the HTTP client recorded them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

// The value of the first "name: value" line with `name` (any letter case), blanks around it
// dropped; nothing when no line has it.
std::optional<std::string> AnswerHeaderValue(const std::vector<std::string>& lines,
                                             std::string_view name);

// Retry-After as seconds to wait: a number of seconds, or an HTTP date (the time until it, at
// least 0). Nothing for anything else.
std::optional<int64_t> RetryAfterSeconds(std::string_view value);

}  // namespace qs
