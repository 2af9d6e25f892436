// Events with several listeners: the owner's handler and the subscribers, the end of a
// subscription with its handle, and changes of the listeners while the event is raised.
#include "base/event.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qs {
namespace {

TEST(Event, OwnerFirstThenSubscribersInOrderEachUntilItsHandleGoes) {
  TEvent<int> event;
  std::vector<std::string> calls;
  EXPECT_FALSE(event);
  event = [&](int v) { calls.push_back("owner " + std::to_string(v)); };
  auto first = event.Subscribe([&](int v) { calls.push_back("first " + std::to_string(v)); });
  std::optional<TSubscription> second =
      event.Subscribe([&](int v) { calls.push_back("second " + std::to_string(v)); });
  event(1);
  second.reset();
  event(2);
  // A second assignment replaces the owner's handler only.
  event = [&](int v) { calls.push_back("new owner " + std::to_string(v)); };
  event(3);
  event = nullptr;
  first.Reset();
  EXPECT_FALSE(event);
  event(4);
  EXPECT_EQ(calls, (std::vector<std::string>{"owner 1", "first 1", "second 1", "owner 2", "first 2",
                                             "new owner 3", "first 3"}));
}

TEST(Event, ListenersChangedWhileRaisedTakeEffectAtOnceForEndsAndNextTimeForNewOnes) {
  TEvent<> event;
  std::vector<std::string> calls;
  std::optional<TSubscription> later, added;
  auto self = std::make_unique<TSubscription>();
  *self = event.Subscribe([&] {
    calls.push_back("self");
    self.reset();   // ends its own subscription while it runs
    later.reset();  // and the one after it
    if (!added) added = event.Subscribe([&] { calls.push_back("added"); });
  });
  later = event.Subscribe([&] { calls.push_back("later"); });
  event();
  event();
  EXPECT_EQ(calls, (std::vector<std::string>{"self", "added"}));
}

TEST(Event, AHandleOutlivingItsEventAndAMovedHandleAreHarmless) {
  std::vector<int> calls;
  TSubscription kept;
  {
    TEvent<int> event;
    TSubscription original = event.Subscribe([&](int v) { calls.push_back(v); });
    kept = std::move(original);
    original.Reset();  // moved from: ends nothing
    event(1);
  }
  kept.Reset();  // the event is gone
  TSubscriptions many;
  TEvent<int> other;
  many += other.Subscribe([&](int v) { calls.push_back(10 * v); });
  many += other.Subscribe([&](int v) { calls.push_back(100 * v); });
  other(2);
  many.Clear();
  other(3);
  EXPECT_EQ(calls, (std::vector<int>{1, 20, 200}));
}

TEST(Event, AnObjectDestroyedByAHandlerIsNotTouchedAfterIt) {
  struct TOwner {
    TEvent<> OnDone;
  };
  auto owner = std::make_unique<TOwner>();
  int after = 0;
  auto first = owner->OnDone.Subscribe([&] { owner.reset(); });
  auto second = owner->OnDone.Subscribe([&] { ++after; });
  TOwner* raw = owner.get();
  raw->OnDone();  // AddressSanitizer reports any use of the destroyed event here
  EXPECT_EQ(owner, nullptr);
  EXPECT_EQ(after, 1);  // decided before the first handler ran
}

}  // namespace
}  // namespace qs
