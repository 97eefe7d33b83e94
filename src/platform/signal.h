// A signal: how a component announces something to whoever listens. connect() adds a slot and
// gives back a Connection, which keeps the slot connected while it lives; emit() calls the
// connected slots with the arguments, in the order they connected.
//
//   platform::Signal<platform::Component*, int> scored;          // in the announcing class
//
//   platform::Connection m_scored;                                // in a listener
//   m_scored = scored.connect<&Listener::onScored>(*this);       // or connect(any callable)
//   scored.emit(this, 3);
//   m_scored.disconnect();                                        // or let it go
//
// Rules:
// - A slot disconnected while the signal emits (by itself, by another slot, or by clear()) is
//   not called after that, in this emit or any later one; a slot connected while it emits is
//   first called by the next emit. A slot may emit the same signal again.
// - A Connection may outlive its signal: it then disconnects nothing. A signal that ends
//   leaves its connections disconnected.
// - Everything runs on the main thread, like the world that runs the components.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

namespace detail {
// What a Connection knows of its signal's slot list.
struct SlotList {
    virtual ~SlotList() = default;
    virtual void drop(std::uint64_t id) = 0;
    virtual bool holds(std::uint64_t id) const = 0;
};
} // namespace detail

class Connection {
  public:
    Connection() = default;
    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { disconnect(); }

    // Takes the slot off its signal; nothing when it is off already or the signal has ended.
    void disconnect();
    bool connected() const;

  private:
    template <class...> friend class Signal;
    Connection(std::weak_ptr<detail::SlotList> list, std::uint64_t id) : list_(std::move(list)), id_(id) {}

    std::weak_ptr<detail::SlotList> list_;
    std::uint64_t id_ = 0;
};

template <class... Args> class Signal {
  public:
    using Slot = std::function<void(Args...)>;

    Signal() : list_(std::make_shared<List>()) {}
    ~Signal() { clear(); }
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    [[nodiscard]] Connection connect(Slot slot) {
        const std::uint64_t id = list_->next++;
        list_->entries.push_back({id, std::make_shared<Slot>(std::move(slot))});
        return Connection(list_, id);
    }
    // A method of an object, called as (target.*Method)(args...).
    template <auto Method, class T> [[nodiscard]] Connection connect(T& target) {
        return connect([&target](Args... args) { (target.*Method)(std::forward<Args>(args)...); });
    }

    void emit(Args... args) const {
        // The list lives through the emit even if a slot ends the signal.
        const std::shared_ptr<List> list = list_;
        ++list->emitting;
        const std::size_t count = list->entries.size(); // those connected when the emit began
        for (std::size_t i = 0; i < count; ++i) {
            // A copy: the slot may disconnect itself while it runs.
            const std::shared_ptr<Slot> slot = list->entries[i].slot;
            if (slot) (*slot)(args...);
        }
        if (--list->emitting == 0) list->sweep();
    }

    bool empty() const { return size() == 0; }
    std::size_t size() const {
        std::size_t n = 0;
        for (const Entry& e : list_->entries)
            n += e.slot != nullptr;
        return n;
    }
    // Disconnects every slot.
    void clear() {
        for (Entry& e : list_->entries)
            e.slot.reset();
        list_->sweep();
    }

  private:
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<Slot> slot; // null once disconnected
    };
    struct List final : detail::SlotList {
        std::vector<Entry> entries; // in connection order
        std::uint64_t next = 1;
        int emitting = 0; // emits under way: the entries keep their places meanwhile

        void drop(std::uint64_t id) override {
            for (Entry& e : entries)
                if (e.id == id) e.slot.reset();
            sweep();
        }
        bool holds(std::uint64_t id) const override {
            for (const Entry& e : entries)
                if (e.id == id) return e.slot != nullptr;
            return false;
        }
        void sweep() {
            if (emitting == 0) std::erase_if(entries, [](const Entry& e) { return !e.slot; });
        }
    };

    std::shared_ptr<List> list_;
};

} // namespace platform
