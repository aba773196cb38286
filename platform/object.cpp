/*
 * Gives each new object its id and life token.
 */
#include "platform/object.h"

#include <atomic>

namespace hh {

namespace {
// The first object gets 1, the next 2.
std::atomic<std::uint64_t> g_nextId{1};
}

Object::Object() : id_(g_nextId++), life_(std::make_shared<int>(0)) {}
Object::~Object() = default;

}  // namespace hh
