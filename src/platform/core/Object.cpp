#include "platform/core/Object.h"

#include "platform/core/Reflection.h"

#include <vector>

namespace platform {

namespace {

// Slot table behind every handle. Slot 0 is never used, so a default handle is always dead.
// Generations only grow, so a handle stays dead after its slot is reused.
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct Registry {
    std::vector<Slot> slots{1};
    std::vector<uint32_t> freeSlots;
    uint64_t nextInstanceId = 1;
};

Registry& TheRegistry() {
    // Never destroyed: objects held by other statics (asset caches) are deleted at exit, in
    // an order no translation unit controls, and each of them still unregisters itself.
    static Registry* registry = new Registry;
    return *registry;
}

} // namespace

Object::Object() {
    Registry& registry = TheRegistry();
    uint32_t index;
    if (!registry.freeSlots.empty()) {
        index = registry.freeSlots.back();
        registry.freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(registry.slots.size());
        registry.slots.emplace_back();
    }
    registry.slots[index].object = this;
    handle_ = {index, registry.slots[index].generation};
    instanceId_ = registry.nextInstanceId++;
}

Object::~Object() {
    Registry& registry = TheRegistry();
    Slot& slot = registry.slots[handle_.index];
    slot.object = nullptr;
    ++slot.generation;
    registry.freeSlots.push_back(handle_.index);
}

bool Object::IsAlive(ObjectHandle handle) {
    const Registry& registry = TheRegistry();
    return handle.index != 0 && handle.index < registry.slots.size() &&
           registry.slots[handle.index].generation == handle.generation;
}

Object* Object::Resolve(ObjectHandle handle) {
    return IsAlive(handle) ? TheRegistry().slots[handle.index].object : nullptr;
}

const TypeInfo& Object::GetType() const { return StaticType(); }

} // namespace platform
