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
struct Kind {
    ResourceKind kind;
    bool isDefault;
};
std::unordered_map<std::type_index, Kind>& resourceKinds() {
    static std::unordered_map<std::type_index, Kind> k;
    return k;
}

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

std::string shortText(const nlohmann::json& v) {
    std::string s = v.dump();
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

} // namespace

const FieldInfo* TypeInfo::field(std::string_view fieldName) const {
    for (const FieldInfo& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

void Registry::add(TypeInfo info) {
    Types& t = types();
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
    auto it = m.find(std::type_index(typeid(component)));
    return it == m.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> Registry::all() {
    std::vector<const TypeInfo*> out;
    for (auto& [name, info] : settledTypes().byName)
        out.push_back(&info);
    return out;
}

void registerResourceKind(std::type_index type, ResourceKind kind, bool isDefault) {
    auto& k = resourceKinds();
    auto it = k.find(type);
    if (it == k.end())
        k.emplace(type, Kind{std::move(kind), isDefault});
    else if (it->second.isDefault && !isDefault)
        it->second = Kind{std::move(kind), false};
}

const ResourceKind* findResourceKind(std::type_index type) {
    auto& k = resourceKinds();
    auto it = k.find(type);
    return it == k.end() ? nullptr : &it->second.kind;
}

void registerStaticReset(void (*reset)()) {
    if (reset) resets().push_back(reset);
}

void runStaticResets() {
    for (auto* r : resets())
        r();
}

void LoadContext::expect(bool ok, const nlohmann::json& at, std::string_view what) {
    if (ok) return;
    std::string msg = where.empty() ? std::string() : where + ": ";
    fail(at, msg + "expected " + std::string(what) + ", got " + shortText(at));
}

namespace detail {

void readFloats(const nlohmann::json& v, float* out, int n, LoadContext& ctx, std::string_view what) {
    ctx.expect(v.is_array() && v.size() == static_cast<size_t>(n), v, what);
    for (int i = 0; i < n; ++i) {
        const auto& e = v[static_cast<size_t>(i)];
        ctx.expect(e.is_number(), e, "a number");
        out[i] = e.get<float>();
        ctx.expect(std::isfinite(out[i]), e, "a finite number");
    }
}

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

void readColour(const nlohmann::json& v, Vec4& out, LoadContext& ctx) {
    constexpr std::string_view what = "a colour: [r, g, b], [r, g, b, a] or \"#rrggbb\" / \"#rrggbbaa\"";
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
        for (size_t i = 1; ok && i < s.size(); ++i)
            ok = hexDigit(s[i]) >= 0;
        ctx.expect(ok, v, what);
        float c[4] = {0, 0, 0, 1};
        for (size_t i = 0; i + 1 < s.size(); i += 2)
            c[i / 2] = static_cast<float>(hexDigit(s[i + 1]) * 16 + hexDigit(s[i + 2])) / 255.0f;
        out = {c[0], c[1], c[2], c[3]};
        return;
    }
    ctx.expect(v.is_array() && (v.size() == 3 || v.size() == 4), v, what);
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < v.size(); ++i) {
        ctx.expect(v[i].is_number(), v[i], "a number");
        c[i] = v[i].get<float>();
        ctx.expect(std::isfinite(c[i]), v[i], "a finite number");
    }
    out = {c[0], c[1], c[2], c[3]};
}

nlohmann::json writeFloats(const float* v, int n) {
    nlohmann::json a = nlohmann::json::array();
    for (int i = 0; i < n; ++i)
        a.push_back(v[i]);
    return a;
}

GameObject* resolveObject(const nlohmann::json& v, LoadContext& ctx) {
    const std::string name = v.get<std::string>();
    GameObject* o = ctx.findObject(name);
    if (!o) ctx.fail(v, (ctx.where.empty() ? "" : ctx.where + ": ") + "no object named \"" + name + "\"");
    return o;
}

GameObject* resolveComponentObject(const nlohmann::json& v, LoadContext& ctx) {
    return resolveObject(v, ctx);
}

nlohmann::json writeObject(const GameObject* o, SaveContext& ctx) {
    if (!o) return nullptr;
    return ctx.objectName(*o);
}

nlohmann::json writeComponentObject(const Component* c, SaveContext& ctx) {
    if (!c) return nullptr;
    return ctx.objectName(c->gameObject());
}

} // namespace detail

} // namespace platform
