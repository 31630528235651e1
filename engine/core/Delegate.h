#pragma once
// Delegate<Args...>: a list of run-time subscribers, invoked in subscription order.
// Safe against changes during dispatch: a subscriber added while invoking is first called on the
// next invoke; one removed while invoking is not called again (not even later in this invoke).
// Removal during dispatch only marks the entry; the list is compacted once dispatch ends.
// Invoking allocates nothing.

#include <cstdint>
#include <functional>
#include <deque>

namespace engine {

using SubscriptionId = uint64_t;

template <class... Args>
class Delegate {
public:
    using Callback = std::function<void(Args...)>;

    SubscriptionId add(Callback callback) {
        const SubscriptionId id = nextId_++;
        entries_.push_back(Entry{id, std::move(callback)});
        return id;
    }
    /// Returns whether a live subscription was removed.
    bool remove(SubscriptionId id) {
        for (auto& e : entries_)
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
        for (auto& e : entries_) e.removed = true;
        compactLater();
    }
    bool empty() const {
        for (const auto& e : entries_)
            if (e.callback && !e.removed) return false;
        return true;
    }
    size_t size() const {
        size_t n = 0;
        for (const auto& e : entries_) n += (e.callback && !e.removed) ? 1 : 0;
        return n;
    }

    void invoke(Args... args) {
        ++dispatching_;
        const size_t count = entries_.size();
        for (size_t i = 0; i < count; ++i) {
            if (entries_[i].removed || !entries_[i].callback) continue;
            // A deque keeps element addresses when subscribers are appended during the call.
            entries_[i].callback(args...);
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
        std::erase_if(entries_, [](const Entry& e) { return e.removed || !e.callback; });
        needsCompact_ = false;
    }

    std::deque<Entry> entries_;
    SubscriptionId nextId_ = 1;
    int dispatching_ = 0;
    bool needsCompact_ = false;
};

}  // namespace engine
