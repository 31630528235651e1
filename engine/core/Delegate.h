#pragma once
// Delegate<Args...>: a list of run-time subscribers, invoked in subscription order.
// Safe against changes during dispatch: a subscriber added while invoking is first called on the
// next invoke; one removed while invoking is not called again (not even later in this invoke).
// Removal during dispatch only marks the entry; the list is compacted once dispatch ends.
// Invoking allocates nothing, and neither does a delegate nobody subscribes to: the list is made
// on the first subscription (most hooks of most components never get one).

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

namespace engine {

using SubscriptionId = uint64_t;

template <class... Args>
class Delegate {
public:
    using Callback = std::function<void(Args...)>;

    Delegate() = default;
    Delegate(const Delegate& other)
        : entries_(other.entries_ ? std::make_unique<List>(*other.entries_) : nullptr),
          nextId_(other.nextId_),
          dispatching_(other.dispatching_),
          needsCompact_(other.needsCompact_) {}
    Delegate& operator=(const Delegate& other) {
        if (this != &other) *this = Delegate(other);
        return *this;
    }
    Delegate(Delegate&&) noexcept = default;
    Delegate& operator=(Delegate&&) noexcept = default;

    SubscriptionId add(Callback callback) {
        const SubscriptionId id = nextId_++;
        if (!entries_) entries_ = std::make_unique<List>();
        entries_->push_back(Entry{id, std::move(callback)});
        return id;
    }
    /// Returns whether a live subscription was removed.
    bool remove(SubscriptionId id) {
        if (!entries_) return false;
        for (auto& e : *entries_)
            if (e.id == id && e.callback) {
                if (dispatching_ > 0)
                    e.removed = true;
                else
                    e.callback = nullptr;
                compactLater();
                return true;
            }
        return false;
    }
    void clear() {
        if (!entries_) return;
        for (auto& e : *entries_) e.removed = true;
        compactLater();
    }
    bool empty() const {
        if (!entries_) return true;
        for (const auto& e : *entries_)
            if (e.callback && !e.removed) return false;
        return true;
    }
    size_t size() const {
        size_t n = 0;
        if (entries_)
            for (const auto& e : *entries_) n += (e.callback && !e.removed) ? 1 : 0;
        return n;
    }

    void invoke(Args... args) {
        if (!entries_) return;
        ++dispatching_;
        // The list itself stays put during the call (it is only ever made, never replaced, while
        // subscribers exist); a deque keeps element addresses when subscribers are appended.
        List& entries = *entries_;
        const size_t count = entries.size();
        for (size_t i = 0; i < count; ++i) {
            if (entries[i].removed || !entries[i].callback) continue;
            entries[i].callback(args...);
        }
        --dispatching_;
        if (dispatching_ == 0 && needsCompact_) compact();
    }
    void operator()(Args... args) { invoke(args...); }

private:
    struct Entry {
        SubscriptionId id;
        Callback callback;
        bool removed = false;
    };
    void compactLater() {
        needsCompact_ = true;
        if (dispatching_ == 0) compact();
    }
    void compact() {
        if (entries_) std::erase_if(*entries_, [](const Entry& e) { return e.removed || !e.callback; });
        needsCompact_ = false;
    }

    using List = std::deque<Entry>;
    std::unique_ptr<List> entries_;  // null until the first subscription
    SubscriptionId nextId_ = 1;
    int dispatching_ = 0;
    bool needsCompact_ = false;
};

}  // namespace engine
