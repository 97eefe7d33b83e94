/*
 * Sorts the world's visible components into the lists of one picture in a single pass, then puts
 * the translucent entries in drawing order. Opaque meshes and interface elements stay in the order
 * the world lists them. Translucent meshes are stored in one list and ordered through small
 * entries in another, which they share with particle systems.
 */
#include "platform/render/draw_list.h"

#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/ui_image.h"
#include "platform/render/ui_text.h"
#include "platform/world.h"

namespace platform {

namespace {

const Material& defaultMaterial() {
    // Static because mesh draws keep its address after the build has returned.
    static const Material m = [] {
        Material d;
        d.name = "Default";
        return d;
    }();
    return m;
}

bool shown(const Component& c) {
    return c.enabled() && c.gameObject().activeInHierarchy();
}

float depthOf(const View& view, const Vec3& worldPoint) {
    return (view.view * Vec4(worldPoint, 1.0f)).z;
}

} // namespace

void buildDrawList(World& world, const View& view, DrawList& out) {
    out.view = view;
    out.opaque.clear();
    out.transparentMeshes.clear();
    out.transparent.clear();
    out.ui.clear();
    const float scale = uiScale(view.screenSize);

    for (Component* c : world.components()) {
        if (!shown(*c)) continue;
        if (auto* r = dynamic_cast<MeshRenderer*>(c)) {
            if (!r->mesh || r->mesh->indices.empty()) continue;
            const auto shared = r->sharedMaterial();
            const Material* m = shared ? shared.get() : &defaultMaterial();
            // Zero alpha hides a mesh only when its material blends; an Opaque one is still drawn.
            if (!(m->color.w > 0) && m->blend != Material::Blend::Opaque) continue;
            MeshDraw d;
            d.mesh = r->mesh.get();
            d.material = m;
            d.model = r->transform().localToWorldMatrix();
            // Column 3 of the model matrix is the object's origin, so a large mesh is sorted by
            // that point and not by its nearest surface.
            d.depth = depthOf(view, Vec3(d.model[3]));
            d.sortingOrder = r->sortingOrder;
            if (m->transparent()) {
                // The size before the push is the index the mesh is about to get. An index stays
                // good when the vector grows and moves its elements; a pointer would not.
                out.transparent.push_back(
                    {int(out.transparentMeshes.size()), nullptr, d.depth, d.sortingOrder});
                out.transparentMeshes.push_back(d);
            } else {
                out.opaque.push_back(d);
            }
        } else if (auto* ps = dynamic_cast<ParticleSystem*>(c)) {
            if (ps->aliveCount() > 0)
                out.transparent.push_back({-1, ps, depthOf(view, ps->transform().position()), 0});
        } else if (auto* img = dynamic_cast<UIImage*>(c)) {
            const auto* rt = img->gameObject().getComponent<RectTransform>();
            if (!rt || !(img->color.w > 0)) continue;
            out.ui.push_back({UIDraw::Kind::Image, rt->screenRect(view.screenSize), img->color,
                              img->sprite.get(), nullptr, scale});
        } else if (auto* txt = dynamic_cast<UIText*>(c)) {
            const auto* rt = txt->gameObject().getComponent<RectTransform>();
            if (!rt || txt->text.empty() || !(txt->color.w > 0)) continue;
            out.ui.push_back(
                {UIDraw::Kind::Text, rt->screenRect(view.screenSize), txt->color, nullptr, txt, scale});
        }
    }

    // Far to near, equal keys in scene order: an insertion sort, stable and without allocation,
    // is quick for the few dozen translucent things of a scene.
    auto drawsBefore = [](const TransparentDraw& a, const TransparentDraw& b) {
        // Depths 5, 9, 5 with sorting orders 1, 0, 0 end up as 9, then 5 with order 0, then 5 with
        // order 1.
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.sortingOrder < b.sortingOrder;
    };
    auto& t = out.transparent;
    for (size_t i = 1; i < t.size(); ++i) {
        // A copy, since the shifting below overwrites this slot. The comparison is strict, so
        // equal entries do not pass each other.
        const TransparentDraw item = t[i];
        size_t j = i;
        for (; j > 0 && drawsBefore(item, t[j - 1]); --j)
            t[j] = t[j - 1];
        t[j] = item;
    }
}

DrawList buildDrawList(World& world, const View& view) {
    DrawList list;
    buildDrawList(world, view, list);
    return list;
}

} // namespace platform
