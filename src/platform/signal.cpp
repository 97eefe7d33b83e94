/*
 * Ties one slot to one owner: a move hands over the list pointer and id and leaves 0, which
 * matches no slot since ids start at 1, and assignment disconnects the old slot first.
 */
#include "platform/signal.h"

namespace platform {

Connection::Connection(Connection&& other) noexcept
    : list_(std::move(other.list_)), id_(std::exchange(other.id_, 0)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        disconnect();
        list_ = std::move(other.list_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void Connection::disconnect() {
    if (const std::shared_ptr<detail::SlotList> list = list_.lock()) list->drop(id_);
    list_.reset();
    id_ = 0;
}

bool Connection::connected() const {
    const std::shared_ptr<detail::SlotList> list = list_.lock();
    return list && list->holds(id_);
}

} // namespace platform
