// Header values of an endpoint's answer, and Retry-After as seconds or as an HTTP date.
#include "indexnow/answerheader.h"

#include <gtest/gtest.h>

#include "base/clock.h"

namespace qs {
namespace {

TEST(AnswerHeader, ValuesAreFoundByNameInAnyLetterCase) {
  const std::vector<std::string> lines = {"HTTP/1.0 429 Too Many Requests", "retry-after:  120 ",
                                          "ETag: \"v:1\"", "X-Retry-After: 5"};
  EXPECT_EQ(AnswerHeaderValue(lines, "Retry-After"), "120");
  EXPECT_EQ(AnswerHeaderValue(lines, "ETag"), "\"v:1\"");
  EXPECT_EQ(AnswerHeaderValue(lines, "Last-Modified"), std::nullopt);
}

TEST(AnswerHeader, RetryAfterIsSecondsOrTheTimeUntilADate) {
  const clock::Fixed now(QDateTime(QDate(2026, 12, 13), QTime(8, 0, 0), Qt::UTC));
  const struct {
    const char* value;
    std::optional<int64_t> seconds;
  } cases[] = {
      {"120", 120},
      {"0", 0},
      {"Sun, 13 Dec 2026 08:01:30 GMT", 90},
      {"Sun, 13 Dec 2026 07:00:00 GMT", 0},  // already past
      {"-5", std::nullopt},
      {"soon", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(RetryAfterSeconds(c.value), c.seconds);
  }
}

}  // namespace
}  // namespace qs
