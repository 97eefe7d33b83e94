/*
 * Keeps the table of component types that scenes can name, and the list of resets to run before a
 * scene is built. Registrations arrive during static initialisation in no fixed order, so add()
 * claims go straight into the table while defaults wait aside. The first look-up settles the
 * table: waiting defaults whose name and class are both free join it, and later ones are judged on
 * arrival.
 */
#include "platform/scene/registry.h"

#include "platform/game_object.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <unordered_map>

namespace platform {

namespace {

// Function-local statics: registrations run during static initialisation, in any order.
struct Types {
    std::map<std::string, TypeInfo, std::less<>> byName;
    std::unordered_map<std::type_index, const TypeInfo*> byType;
    std::vector<TypeInfo> defaults; // joined on first look-up, where nothing claimed them
    bool settled = false;
};
Types& types() {
    static Types t;
    return t;
}
// The name is copied out because `info`, which holds it, is moved in the same call. byType points
// into byName's entries, which a std::map does not relocate.
void insert(Types& t, TypeInfo info) {
    std::string name = info.name;
    auto it = t.byName.emplace(name, std::move(info)).first;
    t.byType.emplace(it->second.type, &it->second);
}

// Defaults join once static initialisation is over (at the first look-up), so that the order
// in which translation units register does not matter.
Types& settledTypes() {
    Types& t = types();
    if (!t.settled) {
        t.settled = true;
        for (TypeInfo& d : t.defaults)
            if (!t.byName.count(d.name) && !t.byType.count(d.type)) insert(t, std::move(d));
        t.defaults.clear();
    }
    return t;
}
std::vector<void (*)()>& resets() {
    static std::vector<void (*)()> r;
    return r;
}

} // namespace

const FieldInfo* TypeInfo::field(std::string_view fieldName) const {
    for (const FieldInfo& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

void Registry::add(TypeInfo info) {
    Types& t = types();
    // Defaults that have joined count as claims too, so an add() after the first look-up can abort
    // over one.
    if (t.byName.count(info.name) || t.byType.count(info.type)) {
        std::fprintf(stderr, "trainspin: component type \"%s\" is registered twice\n", info.name.c_str());
        std::abort();
    }
    insert(t, std::move(info));
}

void Registry::addDefault(TypeInfo info) {
    Types& t = types();
    if (!t.settled) {
        t.defaults.push_back(std::move(info));
    } else if (!t.byName.count(info.name) && !t.byType.count(info.type)) {
        insert(t, std::move(info));
    }
}

const TypeInfo* Registry::find(std::string_view name) {
    auto& m = settledTypes().byName;
    auto it = m.find(name);
    return it == m.end() ? nullptr : &it->second;
}

const TypeInfo* Registry::find(const Component& component) {
    auto& m = settledTypes().byType;
    // typeid gives the dynamic class, so an unregistered subclass of a registered type yields
    // null.
    auto it = m.find(std::type_index(typeid(component)));
    return it == m.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> Registry::all() {
    std::vector<const TypeInfo*> out;
    for (auto& [name, info] : settledTypes().byName)
        out.push_back(&info);
    return out;
}

void registerStaticReset(void (*reset)()) {
    if (reset) resets().push_back(reset);
}

// A reset must not register another, since growing the vector would invalidate this loop.
void runStaticResets() {
    for (auto* r : resets())
        r();
}

} // namespace platform
