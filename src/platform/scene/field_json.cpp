/*
 * Converts component field values between memory and scene-file JSON, guided at run time by each
 * field's ValueType. readField and writeField choose between a custom codec, a direct slot and a
 * getter/setter pair working on a temporary copy; the last two go through readValue and
 * writeValue, which switch on the kind and recurse for lists. A failed check ends in
 * LoadContext::fail, which does not return, so the code after a check relies on it. Object and
 * component references are cleared first and filled by deferred calls, so the JSON document, the
 * ValueTypes and the target addresses must stay in place until those have run.
 */
#include "platform/scene/field_json.h"

#include "platform/game_object.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace platform {

using nlohmann::json;

namespace {

struct Kind {
    ResourceKind kind;
    bool isDefault;
};
// The function-local static is built on first call, so registrations made during static
// initialisation of other source files find the map ready whatever order they run in.
std::unordered_map<std::type_index, Kind>& resourceKinds() {
    static std::unordered_map<std::type_index, Kind> k;
    return k;
}

std::string shortText(const json& v) {
    std::string s = v.dump();
    // 37 characters plus three dots keep the text at 40 at most, so a large array or object cannot
    // flood a message.
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

// Returns -1 for anything but a hex digit; readColour checks for that before it combines digits.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void readColour(const json& v, Vec4& out, LoadContext& ctx) {
    constexpr std::string_view what = "a colour: [r, g, b], [r, g, b, a] or \"#rrggbb\" / \"#rrggbbaa\"";
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
        for (size_t i = 1; ok && i < s.size(); ++i)
            ok = hexDigit(s[i]) >= 0;
        ctx.expect(ok, v, what);
        float c[4] = {0, 0, 0, 1};
        // i steps over digit pairs and i / 2 is the channel. "#ff8000" gives 255, 128 and 0, so
        // (1, 0.502, 0), and alpha keeps its preset 1; a nine-character string has a fourth pair
        // that overwrites it.
        for (size_t i = 0; i + 1 < s.size(); i += 2)
            c[i / 2] = static_cast<float>(hexDigit(s[i + 1]) * 16 + hexDigit(s[i + 2])) / 255.0f;
        out = {c[0], c[1], c[2], c[3]};
        return;
    }
    // The size check also bounds the loop below, as c holds four floats. Components need only be
    // finite: 2.5 is kept as it is.
    ctx.expect(v.is_array() && (v.size() == 3 || v.size() == 4), v, what);
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < v.size(); ++i) {
        ctx.expect(v[i].is_number(), v[i], "a number");
        c[i] = v[i].get<float>();
        ctx.expect(std::isfinite(c[i]), v[i], "a finite number");
    }
    out = {c[0], c[1], c[2], c[3]};
}

json writeFloats(const float* v, int n) {
    json a = json::array();
    for (int i = 0; i < n; ++i)
        a.push_back(v[i]);
    return a;
}

// Never returns null, since fail does not return. v must already be known to be a string; the
// callers check that before they defer.
GameObject* resolveObject(const json& v, LoadContext& ctx) {
    const std::string name = v.get<std::string>();
    GameObject* o = ctx.findObject(name);
    if (!o) ctx.fail(v, (ctx.where.empty() ? "" : ctx.where + ": ") + "no object named \"" + name + "\"");
    return o;
}

// ---- integers of any width, by their stored size and signedness --------------------------------

template <class T> void store(void* out, T v) {
    // Copying bytes means `out` need not really point to a T, so storeInt can fill an unsigned
    // field through the signed type of the same size.
    std::memcpy(out, &v, sizeof v);
}
template <class T> T load(const void* in) {
    T v;
    std::memcpy(&v, in, sizeof v);
    return v;
}

std::int64_t intMin(const ValueType& t) {
    if (!t.isSigned) return 0;
    // One byte gives -(1 << 7) = -128. Eight bytes take the limit directly, because negating 1 <<
    // 63 would overflow.
    return t.size >= 8 ? std::numeric_limits<std::int64_t>::min() : -(std::int64_t{1} << (8 * t.size - 1));
}
std::uint64_t intMax(const ValueType& t) {
    // A signed type loses one bit to the sign: one byte gives 7 bits and 127, unsigned 8 bits and
    // 255. At 64 bits the shift would be undefined, hence the separate case below.
    const unsigned bits = 8 * static_cast<unsigned>(t.size) - (t.isSigned ? 1 : 0);
    return bits >= 64 ? std::numeric_limits<std::uint64_t>::max() : (std::uint64_t{1} << bits) - 1;
}

// Expects a value already checked by readInt. Signedness does not matter here, only the low bytes
// do: 200 for an unsigned byte is stored as int8 -56, the same bits 0xC8, which loadInt reads back
// as 200.
void storeInt(const ValueType& t, void* out, std::int64_t v) {
    switch (t.size) {
    case 1:
        store(out, static_cast<std::int8_t>(v));
        break;
    case 2:
        store(out, static_cast<std::int16_t>(v));
        break;
    case 4:
        store(out, static_cast<std::int32_t>(v));
        break;
    default:
        store(out, v);
        break;
    }
}

// Here signedness does matter: the byte 0xFF is -1 in a signed field and 255 in an unsigned one.
json loadInt(const ValueType& t, const void* in) {
    if (t.isSigned) {
        switch (t.size) {
        case 1:
            return load<std::int8_t>(in);
        case 2:
            return load<std::int16_t>(in);
        case 4:
            return load<std::int32_t>(in);
        default:
            return load<std::int64_t>(in);
        }
    }
    switch (t.size) {
    case 1:
        return load<std::uint8_t>(in);
    case 2:
        return load<std::uint16_t>(in);
    case 4:
        return load<std::uint32_t>(in);
    default:
        return load<std::uint64_t>(in);
    }
}

void readInt(const ValueType& t, const json& v, void* out, LoadContext& ctx) {
    ctx.expect(v.is_number_integer(), v, "an integer");
    // The JSON parser stores non-negative integers as unsigned, so this branch takes them at full
    // 64-bit width; values above the int64 maximum would not survive the signed branch.
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        ctx.expect(u <= intMax(t), v, "an integer in range");
        storeInt(t, out, static_cast<std::int64_t>(u));
    } else {
        auto i = v.get<std::int64_t>();
        // The i < 0 test comes before the cast, which would turn -1 into a huge unsigned number.
        // For an unsigned field intMin is 0, so -1 already fails the first half.
        ctx.expect(i >= intMin(t) && (i < 0 || static_cast<std::uint64_t>(i) <= intMax(t)), v,
                   "an integer in range");
        storeInt(t, out, i);
    }
}

void readFloat(const ValueType& t, const json& v, void* out, LoadContext& ctx) {
    ctx.expect(v.is_number(), v, "a number");
    if (t.size == sizeof(float)) {
        auto& f = *static_cast<float*>(out);
        f = v.get<float>();
        // Checked after the conversion, because a valid JSON number such as 1e39 is finite as a
        // double but infinite as a float.
        ctx.expect(std::isfinite(f), v, "a finite number");
    } else {
        auto& d = *static_cast<double*>(out);
        d = v.get<double>();
        ctx.expect(std::isfinite(d), v, "a finite number");
    }
}

} // namespace

void LoadContext::expect(bool ok, const json& at, std::string_view what) {
    if (ok) return;
    std::string msg = where.empty() ? std::string() : where + ": ";
    fail(at, msg + "expected " + std::string(what) + ", got " + shortText(at));
}

namespace detail {

// `out` must have room for n consecutive floats. readValue passes the address of a vector's x, so
// this relies on its members lying in order without gaps.
void readFloats(const json& v, float* out, int n, LoadContext& ctx, std::string_view what) {
    ctx.expect(v.is_array() && v.size() == static_cast<size_t>(n), v, what);
    for (int i = 0; i < n; ++i) {
        const auto& e = v[static_cast<size_t>(i)];
        ctx.expect(e.is_number(), e, "a number");
        out[i] = e.get<float>();
        ctx.expect(std::isfinite(out[i]), e, "a finite number");
    }
}

} // namespace detail

void readValue(const ValueType& t, const json& v, void* out, LoadContext& ctx) {
    using K = ValueType::Kind;
    switch (t.kind) {
    case K::Bool:
        ctx.expect(v.is_boolean(), v, "true or false");
        *static_cast<bool*>(out) = v.get<bool>();
        return;
    case K::Int:
        readInt(t, v, out, ctx);
        return;
    case K::Float:
        readFloat(t, v, out, ctx);
        return;
    case K::String:
        ctx.expect(v.is_string(), v, "a string");
        *static_cast<std::string*>(out) = v.get<std::string>();
        return;
    case K::Vec2:
        detail::readFloats(v, &static_cast<Vec2*>(out)->x, 2, ctx, "[x, y]");
        return;
    case K::Vec3:
        detail::readFloats(v, &static_cast<Vec3*>(out)->x, 3, ctx, "[x, y, z]");
        return;
    case K::Vec4:
        readColour(v, *static_cast<Vec4*>(out), ctx);
        return;
    case K::Quat: {
        Vec3 e;
        detail::readFloats(v, &e.x, 3, ctx, "Euler angles [x, y, z]");
        *static_cast<Quat*>(out) = fromEuler(e);
        return;
    }
    case K::Object: {
        auto& slot = *static_cast<GameObject**>(out);
        // Cleared at once, so the field is null for a JSON null and until the deferred lookup has
        // run.
        slot = nullptr;
        if (v.is_null()) return;
        ctx.expect(v.is_string(), v, "an object name or null");
        // Captures the slot and the JSON value by reference; the name is looked up only when the
        // deferred call runs.
        ctx.defer([&slot, &v](LoadContext& c) { slot = resolveObject(v, c); });
        return;
    }
    case K::ComponentRef: {
        t.setComponent(out, nullptr);
        if (v.is_null()) return;
        ctx.expect(v.is_string(), v, "the name of an object that carries the component, or null");
        ctx.defer([&t, out, &v](LoadContext& c) {
            GameObject* o = resolveObject(v, c);
            // setComponent reports false when the object exists but carries no component of the
            // field's type, which gets its own message, apart from the unknown name handled in
            // resolveObject.
            if (!t.setComponent(out, o))
                c.fail(v, c.where + ": object \"" + v.get<std::string>() + "\" has no such component");
        });
        return;
    }
    case K::Resource:
        // Loaded straight away, unlike the references above.
        t.setResource(out, v.is_null() ? nullptr : ctx.resource(t.resource(), v));
        return;
    case K::List:
        ctx.expect(v.is_array(), v, "an array");
        t.resize(out, v.size()); // sized once: deferred references keep the elements' addresses
        for (size_t i = 0; i < v.size(); ++i)
            readValue(*t.element, v[i], t.at(out, i), ctx);
        return;
    }
}

json writeValue(const ValueType& t, const void* in, SaveContext& ctx) {
    using K = ValueType::Kind;
    switch (t.kind) {
    case K::Bool:
        return *static_cast<const bool*>(in);
    case K::Int:
        return loadInt(t, in);
    case K::Float:
        if (t.size == sizeof(float)) return *static_cast<const float*>(in);
        return *static_cast<const double*>(in);
    case K::String:
        return *static_cast<const std::string*>(in);
    case K::Vec2:
        return writeFloats(&static_cast<const Vec2*>(in)->x, 2);
    case K::Vec3:
        return writeFloats(&static_cast<const Vec3*>(in)->x, 3);
    case K::Vec4:
        // A colour is written as four numbers, even if the scene gave it as a hex string or
        // without alpha.
        return writeFloats(&static_cast<const Vec4*>(in)->x, 4);
    case K::Quat: {
        Vec3 e = toEuler(*static_cast<const Quat*>(in));
        return writeFloats(&e.x, 3);
    }
    case K::Object: {
        const GameObject* o = *static_cast<GameObject* const*>(in);
        // Null pointers become JSON null, which readValue accepts back for references and
        // resources.
        if (!o) return nullptr;
        return ctx.objectName(*o);
    }
    case K::ComponentRef: {
        const Component* c = t.getComponent(in);
        if (!c) return nullptr;
        return ctx.objectName(c->gameObject());
    }
    case K::Resource: {
        auto p = t.getResource(in);
        if (!p) return nullptr;
        return ctx.resource(t.resource(), p);
    }
    case K::List: {
        json a = json::array();
        for (size_t i = 0, n = t.count(in); i < n; ++i)
            a.push_back(writeValue(*t.element, t.atConst(in, i), ctx));
        return a;
    }
    }
    return nullptr;
}

void readField(const FieldInfo& f, Component& c, const json& v, LoadContext& ctx) {
    // Runs before the field's route is chosen, so bounds cover custom fields too. Only a value
    // that is itself a number is compared; its type is still checked later, so 1.5 within the
    // bounds of an integer field is refused by readInt.
    if (v.is_number() && (f.min > -std::numeric_limits<double>::infinity() ||
                          f.max < std::numeric_limits<double>::infinity())) {
        const double n = v.get<double>();
        auto text = [](double d) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%g", d);
            return std::string(buf);
        };
        ctx.expect(n >= f.min && n <= f.max, v, "a number from " + text(f.min) + " to " + text(f.max));
    }
    // Tested first because a custom field has no ValueType to pass to readValue.
    if (f.custom) {
        f.custom->load(c, v, ctx);
    } else if (f.slot) {
        readValue(*f.type, v, f.slot(c), ctx);
    } else {
        // Starts from a copy of the current value, which readValue then overwrites.
        std::shared_ptr<void> value = f.get(c);
        readValue(*f.type, v, value.get(), ctx);
        // Queued after any references readValue deferred into the copy, so that with calls run in
        // queued order the setter sees them filled. The lambda owns `value`, which keeps the copy
        // alive for those calls, as they hold only raw addresses into it; c is held by reference
        // and must outlive the load.
        ctx.defer([value, set = f.set, &c](LoadContext&) { set(c, value.get()); });
    }
}

json writeField(const FieldInfo& f, const Component& c, SaveContext& ctx) {
    if (f.custom) return f.custom->save(c, ctx);
    if (f.constSlot) return writeValue(*f.type, f.constSlot(c), ctx);
    std::shared_ptr<void> value = f.get(c);
    return writeValue(*f.type, value.get(), ctx);
}

// The outcome does not depend on start-up order: a default gives way to a later non-default kind,
// and a default arriving second is dropped. Between two of the same rank the first stays.
void registerResourceKind(std::type_index type, ResourceKind kind, bool isDefault) {
    auto& k = resourceKinds();
    auto it = k.find(type);
    if (it == k.end())
        k.emplace(type, Kind{std::move(kind), isDefault});
    else if (it->second.isDefault && !isDefault)
        it->second = Kind{std::move(kind), false};
}

// Returns null for an unregistered type. The pointer stays valid as the map grows, since rehashing
// does not move its elements and none are erased, but replacing a default changes the kind it
// points to.
const ResourceKind* findResourceKind(std::type_index type) {
    auto& k = resourceKinds();
    auto it = k.find(type);
    return it == k.end() ? nullptr : &it->second.kind;
}

} // namespace platform
