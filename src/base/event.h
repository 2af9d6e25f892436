// Events of behaviour objects (OnRequestDone, OnEntryChange, ...) with any number of
// listeners.
//
// The object that owns another sets its handler by assignment (`run.OnEntryChange = ...`):
// one handler, replaced by the next assignment, as a component's event property. Anyone else
// subscribes: Subscribe() gives a handle, and the subscription ends when the handle goes, so a
// page or a scheduler that listens to the run never has to undo anything by hand, and a
// second listener never silently replaces the first.
//
// Raising the event calls the assigned handler first, then each subscriber in the order they
// subscribed. A handler may end subscriptions (its own included) or add new ones while the
// event is being raised: one that ended is not called afterwards, one that was added is
// called from the next raising on.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace qs {

// Ends a subscription when it goes (or on Reset()). Movable, not copyable.
class TSubscription {
 public:
  TSubscription() = default;
  explicit TSubscription(std::function<void()> end) : end_(std::move(end)) {}
  TSubscription(TSubscription&& other) noexcept : end_(std::exchange(other.end_, nullptr)) {}
  TSubscription& operator=(TSubscription&& other) noexcept {
    if (this != &other) {
      Reset();
      end_ = std::exchange(other.end_, nullptr);
    }
    return *this;
  }
  TSubscription(const TSubscription&) = delete;
  TSubscription& operator=(const TSubscription&) = delete;
  ~TSubscription() { Reset(); }

  void Reset() {
    if (auto end = std::exchange(end_, nullptr)) end();
  }

 private:
  std::function<void()> end_;
};

// The subscriptions an object keeps for its own life.
class TSubscriptions {
 public:
  void Add(TSubscription subscription) { held_.push_back(std::move(subscription)); }
  TSubscriptions& operator+=(TSubscription subscription) {
    Add(std::move(subscription));
    return *this;
  }
  void Clear() { held_.clear(); }

 private:
  std::vector<TSubscription> held_;
};

template <typename... Args>
class TEvent {
 public:
  using Handler = std::function<void(Args...)>;

  TEvent() = default;
  // An event belongs to its object: it is neither copied nor moved with a handler.
  TEvent(const TEvent&) = delete;
  TEvent& operator=(const TEvent&) = delete;

  // The owner's handler.
  TEvent& operator=(Handler handler) {
    owner_ = handler ? std::make_shared<const Handler>(std::move(handler)) : nullptr;
    return *this;
  }
  TEvent& operator=(std::nullptr_t) {
    owner_ = nullptr;
    return *this;
  }

  // Adds a listener until the returned handle goes.
  [[nodiscard]] TSubscription Subscribe(Handler handler) {
    auto slot = std::make_shared<TSlot>(TSlot{std::move(handler), true});
    auto more = std::make_shared<TSlots>(*slots_->current);
    more->push_back(slot);
    slots_->current = std::move(more);
    std::weak_ptr<TList> all = slots_;
    std::weak_ptr<TSlot> weakSlot = slot;
    return TSubscription([all, weakSlot] {
      auto s = weakSlot.lock();
      if (!s) return;
      s->live = false;
      if (auto list = all.lock()) {
        auto fewer = std::make_shared<TSlots>(*list->current);
        std::erase(*fewer, s);
        list->current = std::move(fewer);
      }
    });
  }

  // True when anything listens.
  explicit operator bool() const { return owner_ || !slots_->current->empty(); }

  void operator()(Args... args) const {
    // A handler may change the listeners, replace the owner's handler, or destroy this
    // event's object: what is called is decided now, and nothing of `this` is touched after
    // the first call. The lists are never changed in place (a change makes a new one), so
    // holding them costs a reference count, not a copy.
    const std::shared_ptr<const Handler> owner = owner_;
    const std::shared_ptr<const TSlots> called = slots_->current;
    if (owner) (*owner)(args...);
    for (const auto& slot : *called)
      if (slot->live) slot->handler(args...);
  }

 private:
  struct TSlot {
    Handler handler;
    bool live;
  };
  using TSlots = std::vector<std::shared_ptr<TSlot>>;
  struct TList {
    std::shared_ptr<const TSlots> current = std::make_shared<const TSlots>();
  };

  std::shared_ptr<const Handler> owner_;
  std::shared_ptr<TList> slots_ = std::make_shared<TList>();
};

}  // namespace qs
