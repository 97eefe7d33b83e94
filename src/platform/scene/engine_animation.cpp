// Animation players in the scene file:
//
//   {"type": "AnimationPlayer", "defaultClip": "handleft_idle", "playAutomatically": true,
//    "clips": [
//      {"name": "handleft_idle", "length": 2, "wrap": "loop", "layer": 0,
//       "curves": [{"path": "",                       // "" the player's object, or "arm/hand"
//                   "position": [[0, [0, 0, 0]], [1, [0, 0.1, 0]]],
//                   "rotation": [[0, [0, 0, 0]], [2, [0, 0, 40]]],   // Euler degrees
//                   "quaternion": [[0, [1, 0, 0, 0]]],              // w, x, y, z
//                   "scale": [[0, [1, 1, 1]]]}],
//       "events": [{"time": 2, "function": "cf_idle", "argument": 1}]}]}
//
// Keys are [time, value] pairs; "wrap" is "once", "loop" or "clamp".
#include "platform/animation/animation_player.h"
#include "platform/scene/clip_lookup.h"
#include "platform/scene/field_json.h"
#include "platform/scene/scene_error.h"

namespace platform {

namespace {

using nlohmann::json;

// Refuses a key outside the list. A misspelt "lenght" thus fails at its own place in the file,
// where it would otherwise be ignored and the default length used.
void onlyKeys(const json& o, std::initializer_list<const char*> keys, const char* what, LoadContext& ctx) {
    for (auto it = o.begin(); it != o.end(); ++it) {
        bool known = false;
        for (const char* k : keys)
            known = known || it.key() == k;
        if (!known) ctx.failAtKey(o, it.key(), std::string(what) + " has no " + inQuotes(it.key()));
    }
}

float readTime(const json& v, LoadContext& ctx) {
    float t = 0;
    FieldCodec<float>::read(v, t, ctx);
    return t;
}

// Reads one track. Key can be any type with a time and a value; readValue turns the second element
// into that value, which lets vectors and quaternions share the loop. Keys stay in file order, and
// an empty array gives an empty track.
template <class Key, class Read> std::vector<Key> readKeys(const json& v, LoadContext& ctx, Read readValue) {
    ctx.expect(v.is_array(), v, "an array of [time, value] keys");
    std::vector<Key> keys;
    for (const json& k : v) {
        // The size has to be known before k[0] and k[1] are used: indexing a const json array past
        // its end is undefined.
        ctx.expect(k.is_array() && k.size() == 2, k, "a key: [time, value]");
        Key key;
        key.time = readTime(k[0], ctx);
        readValue(k[1], key.value);
        keys.push_back(key);
    }
    return keys;
}

WrapMode readWrap(const json& v, LoadContext& ctx) {
    const char* what = "\"once\", \"loop\" or \"clamp\"";
    ctx.expect(v.is_string(), v, what);
    const std::string w = v.get<std::string>();
    if (w == "once") return WrapMode::Once;
    if (w == "loop") return WrapMode::Loop;
    if (w == "clamp") return WrapMode::Clamp;
    // An unknown word fails with the same message as a value that is not a string.
    ctx.expect(false, v, what);
    return WrapMode::Once;
}

// The inverse of readWrap. A new wrap mode needs a line in both, or it is saved as "once".
const char* wrapName(WrapMode w) {
    switch (w) {
    case WrapMode::Loop:
        return "loop";
    case WrapMode::Clamp:
        return "clamp";
    case WrapMode::Once:
        break;
    }
    return "once";
}

CallArg readArgument(const json& v, LoadContext& ctx) {
    if (v.is_null()) return std::monostate{};
    if (v.is_boolean()) return v.get<bool>();
    // Integers are tested before numbers in general, because is_number() is true for them as well.
    // So 1 arrives as an int and 1.0 as a float; in the other order both would be floats.
    if (v.is_number_integer()) return v.get<int>();
    if (v.is_number()) return v.get<float>();
    if (v.is_string()) return v.get<std::string>();
    ctx.expect(false, v, "null, a number, true/false or a string");
    return std::monostate{};
}

// The inverse of readArgument. The lambda names json as its return type because std::visit needs
// the same type from every alternative, and "no argument" has to be turned into null by hand.
json writeArgument(const CallArg& a) {
    return std::visit(
        [](const auto& x) -> json {
            if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::monostate>)
                return nullptr;
            else
                return x;
        },
        a);
}

// Reads one clip for loadClips. Only "name" is required; each other key that is absent leaves the
// default of AnimationClip in place. Unknown keys are refused at all three levels: clip, curve and
// event.
AnimationClip readClip(const json& c, LoadContext& ctx) {
    ctx.expect(c.is_object(), c, "a clip: {\"name\", \"length\", \"curves\", \"events\"}");
    onlyKeys(c, {"name", "length", "wrap", "layer", "curves", "events"}, "a clip", ctx);
    AnimationClip clip;
    auto name = c.find("name");
    // ctx.fail must not return: the next line dereferences the iterator, which would be end()
    // here.
    if (name == c.end()) ctx.fail(c, ctx.where + ": a clip needs a \"name\"");
    FieldCodec<std::string>::read(*name, clip.name, ctx);
    if (auto l = c.find("length"); l != c.end()) {
        FieldCodec<float>::read(*l, clip.length, ctx);
        ctx.expect(clip.length >= 0, *l, "a length of 0 or more");
    }
    if (auto w = c.find("wrap"); w != c.end()) clip.wrapMode = readWrap(*w, ctx);
    if (auto l = c.find("layer"); l != c.end()) FieldCodec<int>::read(*l, clip.layer, ctx);
    if (auto cs = c.find("curves"); cs != c.end()) {
        ctx.expect(cs->is_array(), *cs, "an array of curves");
        for (const json& cj : *cs) {
            ctx.expect(cj.is_object(), cj, "curves: {\"path\", \"position\", \"rotation\", ...}");
            onlyKeys(cj, {"path", "position", "rotation", "quaternion", "scale"}, "a curve", ctx);
            TransformCurves tc;
            auto vec3 = [&ctx](const json& v, Vec3& out) { FieldCodec<Vec3>::read(v, out, ctx); };
            if (auto p = cj.find("path"); p != cj.end()) FieldCodec<std::string>::read(*p, tc.path, ctx);
            if (auto p = cj.find("position"); p != cj.end()) tc.position = readKeys<Vec3Key>(*p, ctx, vec3);
            // The names cross over: "rotation" in the file holds Euler angles and fills
            // eulerRotation, while "quaternion" fills the member called rotation. writeClip
            // crosses them the same way.
            if (auto p = cj.find("rotation"); p != cj.end())
                tc.eulerRotation = readKeys<Vec3Key>(*p, ctx, vec3);
            if (auto p = cj.find("scale"); p != cj.end()) tc.scale = readKeys<Vec3Key>(*p, ctx, vec3);
            if (auto p = cj.find("quaternion"); p != cj.end())
                tc.rotation = readKeys<QuatKey>(*p, ctx, [&ctx](const json& v, Quat& out) {
                    float q[4];
                    detail::readFloats(v, q, 4, ctx, "a quaternion [w, x, y, z]");
                    // Normalised because hand-written or rounded numbers seldom have length 1,
                    // which a rotation needs: [2, 0, 0, 0] becomes [1, 0, 0, 0].
                    out = glm::normalize(Quat{q[0], q[1], q[2], q[3]});
                });
            clip.curves.push_back(std::move(tc));
        }
    }
    if (auto es = c.find("events"); es != c.end()) {
        ctx.expect(es->is_array(), *es, "an array of events");
        for (const json& ej : *es) {
            ctx.expect(ej.is_object(), ej, "an event: {\"time\", \"function\"}");
            onlyKeys(ej, {"time", "function", "argument"}, "an event", ctx);
            AnimationEvent e;
            if (auto t = ej.find("time"); t != ej.end()) e.time = readTime(*t, ctx);
            auto f = ej.find("function");
            // Required here, and loadClips counts on it when it reads "function" again with at().
            if (f == ej.end()) ctx.fail(ej, ctx.where + ": an event needs a \"function\"");
            FieldCodec<std::string>::read(*f, e.function, ctx);
            if (auto a = ej.find("argument"); a != ej.end()) e.argument = readArgument(*a, ctx);
            clip.events.push_back(std::move(e));
        }
    }
    return clip;
}

json writeVec3Keys(const std::vector<Vec3Key>& keys) {
    json a = json::array();
    // The inner braces become an array because their first entry is a number, not a string key:
    // time 1 and value (0, 2, 0) give [1, [0, 2, 0]].
    for (const Vec3Key& k : keys)
        a.push_back({k.time, {k.value.x, k.value.y, k.value.z}});
    return a;
}

// Writes the form that readClip takes, so the keys here must stay within its lists. "curves" and
// "events" are written even when they are empty arrays.
json writeClip(const AnimationClip& clip) {
    json c = {{"name", clip.name},
              {"length", clip.length},
              {"wrap", wrapName(clip.wrapMode)},
              {"layer", clip.layer}};
    json curves = json::array();
    for (const TransformCurves& tc : clip.curves) {
        // The double braces make an object with one member; single ones would make an array of two
        // strings.
        json cj = {{"path", tc.path}};
        // An empty track is left out, which loads the same as an empty array: no keys.
        if (!tc.position.empty()) cj["position"] = writeVec3Keys(tc.position);
        if (!tc.eulerRotation.empty()) cj["rotation"] = writeVec3Keys(tc.eulerRotation);
        if (!tc.scale.empty()) cj["scale"] = writeVec3Keys(tc.scale);
        if (!tc.rotation.empty()) {
            json q = json::array();
            // w goes first, the order in which readClip hands the four numbers to the constructor.
            for (const QuatKey& k : tc.rotation)
                q.push_back({k.time, {k.value.w, k.value.x, k.value.y, k.value.z}});
            cj["quaternion"] = std::move(q);
        }
        curves.push_back(std::move(cj));
    }
    c["curves"] = std::move(curves);
    json events = json::array();
    for (const AnimationEvent& e : clip.events) {
        json ej = {{"time", e.time}, {"function", e.function}};
        // An event without an argument gets no key at all, though readArgument would take a null
        // as well.
        if (!std::holds_alternative<std::monostate>(e.argument)) ej["argument"] = writeArgument(e.argument);
        events.push_back(std::move(ej));
    }
    c["events"] = std::move(events);
    return c;
}

// Adds the clips to the player in file order, without removing any it already has.
void loadClips(AnimationPlayer& player, const json& v, LoadContext& ctx) {
    ctx.expect(v.is_array(), v, "an array of clips");
    for (const json& c : v) {
        // This has to come before the loop below. readClip has by then checked that the clip has a
        // name, that "events" is an array and that each event has a function, so the at() calls
        // find their keys. The "function" node is passed along with its text so that the call can
        // be tied to its place in the file.
        player.addClip(readClip(c, ctx));
        // Each event's handler, noted for the scene check.
        if (auto es = c.find("events"); es != c.end())
            for (const json& e : *es)
                ctx.noteCall(player, e.at("function").get<std::string>(), e.at("function"),
                             "animation event \"" + c.at("name").get<std::string>() + "\"");
    }
}

json saveClips(const AnimationPlayer& player, SaveContext&) {
    json out = json::array();
    // Goes by index to keep the player's own order of clips in the saved file.
    for (std::size_t i = 0; i < player.clipCount(); ++i)
        out.push_back(writeClip(player.clipAt(i)));
    return out;
}

// Constructed during static initialisation, which ties the scene's type name to the player's
// fields. The two plain members are described by pointer; "clips" is nested and goes through
// player calls, so it brings its own pair of load and save functions, which must stay each other's
// inverse.
const DefaultRegistration<AnimationPlayer> kPlayer{
    "AnimationPlayer",
    {
        field("defaultClip", &AnimationPlayer::defaultClip),
        field("playAutomatically", &AnimationPlayer::playAutomatically),
        custom<AnimationPlayer>("clips", loadClips, saveClips),
    }};

} // namespace

// An object may carry several players, and one with the clip is enough. An object without a player
// gives false.
bool hasClip(const GameObject& object, std::string_view clip) {
    for (const AnimationPlayer* p : object.getComponents<AnimationPlayer>())
        if (p->hasClip(clip)) return true;
    return false;
}

} // namespace platform
